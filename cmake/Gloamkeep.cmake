# The .cpp files of the given folders (GLOB: only directly in each; GLOB_RECURSE: below too).
function(gloamkeep_sources out mode)
  set(sources)
  foreach(dir ${ARGN})
    file(${mode} found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# gloamkeep_library(NAME DIRS dir... [USES lib...] [PRIVATE lib...]): a static library of the
# sources directly in each of the DIRS (not below them: sub-folders are libraries of their own).
# USES are the libraries its headers build on (passed on to whoever links it); PRIVATE ones only
# its sources use, such as the one outside library an engine folder wraps, so code above never
# even sees their include paths.
function(gloamkeep_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;USES;PRIVATE" ${ARGN})
  gloamkeep_sources(sources GLOB ${ARG_DIRS})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_PRIVATE})
endfunction()

# gloamkeep_test(NAME DIRS dir... [LIBS lib...]): one GoogleTest binary of the test sources in
# the DIRS (recursively), each test case its own CTest test so that they run in parallel. In the
# browser build a program for node instead, run by tests/web (scripts/web --test).
function(gloamkeep_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  gloamkeep_sources(sources GLOB_RECURSE ${ARG_DIRS})
  # Every test program fails a test during which an assertion of the code fails.
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/AssertionWatch.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(EMSCRIPTEN)
    gloamkeep_node_test(${name})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "GLOAMKEEP_BINARY=$<TARGET_FILE:gloamkeep>;GLOAMKEEP_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
