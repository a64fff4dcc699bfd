# Shared build settings and helpers for every target of the project.

option(GLOBELENS_WERROR "Treat compiler warnings as errors" OFF)
option(GLOBELENS_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)

add_library(globelens_options INTERFACE)
target_compile_features(globelens_options INTERFACE cxx_std_20)
target_compile_options(globelens_options INTERFACE -Wall -Wextra -Wpedantic)
if(GLOBELENS_WERROR)
  target_compile_options(globelens_options INTERFACE -Werror)
endif()
option(GLOBELENS_FUZZ "Build the libFuzzer harnesses (clang): every target instrumented for them" OFF)
if(GLOBELENS_FUZZ)
  target_compile_options(globelens_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined
    # clang 14 cannot assemble the function-type check's prologue in coroutines.
    -fno-sanitize=function)
  target_link_options(globelens_options INTERFACE -fsanitize=address,undefined)
endif()
if(GLOBELENS_SANITIZE)
  target_compile_options(globelens_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(globelens_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds every direct sub-folder of the current source folder that has a CMakeLists.txt,
# so modules can be added without editing their parent.
function(globelens_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# globelens_test(NAME SOURCES... LIBS...): a GoogleTest binary whose cases CTest runs one
# process each, so no case shares singletons or files with another.
function(globelens_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE globelens_options ${T_LIBS} GTest::gtest GTest::gmock
                        GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GLOBELENS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GLOBELENS_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  # The test presets run every case without a sound card or display (SDL's dummy drivers).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Precompiled standard library headers: nearly every unit includes most of these, and parsing
# them is the larger part of a debug compile.
option(GLOBELENS_PCH "Precompile the standard library headers" ON)
set(GLOBELENS_PCH_HEADERS
  <algorithm> <any> <array> <atomic> <cassert> <chrono> <cmath> <condition_variable> <coroutine>
  <cstddef> <cstdint> <filesystem> <functional> <iomanip> <iterator> <limits> <map> <memory>
  <mutex> <optional> <set> <span> <sstream> <stdexcept> <string> <string_view> <system_error>
  <tuple> <typeindex> <unordered_map> <utility> <variant> <vector>)

function(globelens_precompile_tree dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} GLOBELENS_OWN_PCH)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR target STREQUAL globelens_pch)
      continue()
    endif()
    if(own OR libs MATCHES "PkgConfig::")
      target_precompile_headers(${target} PRIVATE ${GLOBELENS_PCH_HEADERS})
    else()
      target_precompile_headers(${target} REUSE_FROM globelens_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    globelens_precompile_tree(${sub})
  endforeach()
endfunction()

# Applies the shared header to every library and executable below the given folders. A target
# whose flags change what the headers define builds one of its own: one marked GLOBELENS_OWN_PCH
# (optimised in Debug), and one linking a pkg-config package (SDL's flags define _REENTRANT and
# the C library's feature macros).
function(globelens_precompile)
  if(NOT GLOBELENS_PCH)
    return()
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/globelens_pch.cpp "")
  add_library(globelens_pch OBJECT ${PROJECT_BINARY_DIR}/globelens_pch.cpp)
  target_link_libraries(globelens_pch PRIVATE globelens_options)
  target_precompile_headers(globelens_pch PRIVATE ${GLOBELENS_PCH_HEADERS})
  foreach(dir IN LISTS ARGN)
    globelens_precompile_tree(${PROJECT_SOURCE_DIR}/${dir})
  endforeach()
endfunction()
