# gloamkeep_library(NAME DIR [LIBS ...]): a static library of every source in DIR.
function(gloamkeep_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# gloamkeep_test(NAME DIR [LIBS ...]): one GoogleTest binary of every test source in DIR,
# each test case registered with CTest so they run in parallel.
function(gloamkeep_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "GLOAMKEEP_BINARY=$<TARGET_FILE:gloamkeep>")
endfunction()
