# The WebAssembly build (the `web` preset, Debian's emscripten): what the project takes from
# outside when it runs in a browser. SDL, SQLite, OpenSSL, libpng, TurboJPEG and hiredis are
# desktop libraries and are not looked for; the browser's canvas, storage and WebAudio stand in
# (src/platform/web). No threads: a build without -pthread needs no special server headers.

if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
  message(FATAL_ERROR "the web build needs emscripten's clang 14 or newer, not ${CMAKE_CXX_COMPILER_VERSION}")
endif()

# Without -fexceptions at compile and link time the first throw aborts the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# nlohmann-json is header-only. Its headers are found through a folder of their own: adding
# /usr/include to the include path would put glibc's headers in front of the wasm sysroot's.
find_path(PICQUIZ_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PICQUIZ_JSON_INCLUDE "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${PICQUIZ_JSON_INCLUDE}")
file(CREATE_LINK "${PICQUIZ_NLOHMANN_JSON_DIR}/nlohmann" "${PICQUIZ_JSON_INCLUDE}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${PICQUIZ_JSON_INCLUDE}")

# stb_image as Debian's emscripten ships it in its own third_party folder.
find_path(PICQUIZ_STB_IMAGE_DIR stb_image.h PATHS "${EMSCRIPTEN_ROOT_PATH}/third_party"
  /usr/share/emscripten/third_party NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# GoogleTest from the sources Debian ships (libgtest-dev), built for wasm with the tests.
if(PICQUIZ_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  # googletest's own build names its targets GTest::gtest, GTest::gtest_main and GTest::gmock.
endif()
