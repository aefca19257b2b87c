# The browser build, with emscripten (scripts/web): WebAssembly with wasm exceptions, WebGL 2
# and emscripten's OpenAL over Web Audio. The other libraries come from build/web-deps, where
# scripts/web builds them from Debian's source packages; glm and stb are header-only and taken
# from the machine's own packages. Defines the targets the native build finds on the system.
set(GLOAMKEEP_WEB_DEPS ${PROJECT_SOURCE_DIR}/build/web-deps/prefix CACHE PATH
  "The libraries built for the browser (scripts/web)")
if(NOT EXISTS ${GLOAMKEEP_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "No libraries for the browser in ${GLOAMKEEP_WEB_DEPS}: run scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${GLOAMKEEP_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${GLOAMKEEP_WEB_DEPS})

# As small as it gets; exceptions thrown and caught in wasm itself; emscripten's SDL 1 headers
# stay out.
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
add_compile_options(-fwasm-exceptions -sUSE_SDL=0)
# Its libc++ has the coroutines only as <experimental/coroutine> (engine/core/Coroutine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fwasm-exceptions)

function(gloamkeep_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${ARG_LIBS}" INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

# Header-only, the same files as the native build's.
set(web_headers ${CMAKE_CURRENT_BINARY_DIR}/web-headers)
foreach(dir glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
  endif()
  file(MAKE_DIRECTORY ${web_headers})
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()
gloamkeep_web_library(glm::glm INCLUDES ${web_headers})
set(GLOAMKEEP_STB_DIR ${web_headers}/stb)

set(lib ${GLOAMKEEP_WEB_DEPS}/lib)
set(include ${GLOAMKEEP_WEB_DEPS}/include)
gloamkeep_web_library(SDL2::SDL2 INCLUDES ${include}/SDL2 LIBS ${lib}/libSDL2.a)
gloamkeep_web_library(SQLite::SQLite3 INCLUDES ${include} LIBS ${lib}/libsqlite3.a)
gloamkeep_web_library(OpenAL::OpenAL OPTIONS -lopenal)
gloamkeep_web_library(gloamkeep_gl OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
gloamkeep_web_library(double-conversion::double-conversion INCLUDES ${include}
  LIBS ${lib}/libdouble-conversion.a)
gloamkeep_web_library(MbedTLS::mbedcrypto INCLUDES ${include} LIBS ${lib}/libmbedcrypto.a)
set(BULLET_INCLUDE_DIRS ${include}/bullet)
set(BULLET_LINK_LIBRARIES ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
set(BULLET_CFLAGS_OTHER)
gloamkeep_web_library(GTest::gtest INCLUDES ${include} LIBS ${lib}/libgtest.a)
gloamkeep_web_library(GTest::gtest_main LIBS ${lib}/libgtest_main.a)
gloamkeep_web_library(GTest::gmock INCLUDES ${include} LIBS ${lib}/libgmock.a)
