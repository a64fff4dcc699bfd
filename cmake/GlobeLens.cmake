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

# LLVM's linker when the compiler can use it (tools/install-deps.sh installs it): the app's
# debug link takes about a fifth of the GNU linker's time, and every test binary links too.
option(GLOBELENS_LLD "Link with lld when it is installed" ON)
if(GLOBELENS_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld GLOBELENS_HAVE_LLD)
  if(GLOBELENS_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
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

# The flags a target's pkg-config packages add to its compiles (FindPkgConfig keeps each
# prefix's in the cache), sorted, so that targets with the same ones can share a header.
function(globelens_pkg_config_flags target out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(flags "")
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^PkgConfig::(.+)$")
      list(APPEND flags ${${CMAKE_MATCH_1}_CFLAGS_OTHER})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES flags)
  list(SORT flags)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

# The shared header for targets whose pkg-config packages add `flags` (SDL's define _REENTRANT,
# SDL_mixer's the C library's feature macros too): one per set of flags.
function(globelens_pch_for_flags flags out)
  string(MD5 key "${flags}")
  get_property(pch GLOBAL PROPERTY GLOBELENS_PCH_${key})
  if(NOT pch)
    get_property(count GLOBAL PROPERTY GLOBELENS_PCH_COUNT)
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY GLOBELENS_PCH_COUNT ${count})
    set(pch globelens_pch_${count})
    add_library(${pch} OBJECT ${PROJECT_BINARY_DIR}/globelens_pch.cpp)
    target_link_libraries(${pch} PRIVATE globelens_options)
    target_compile_options(${pch} PRIVATE ${flags})
    target_precompile_headers(${pch} PRIVATE ${GLOBELENS_PCH_HEADERS})
    set_property(GLOBAL PROPERTY GLOBELENS_PCH_${key} ${pch})
  endif()
  set(${out} ${pch} PARENT_SCOPE)
endfunction()

# The libraries and executables defined in `dir` and below it, into `out`.
function(globelens_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" AND NOT target MATCHES "^globelens_pch")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    globelens_targets_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(globelens_precompile_targets)
  foreach(target IN LISTS ARGN)
    get_target_property(own ${target} GLOBELENS_OWN_PCH)
    if(own)
      target_precompile_headers(${target} PRIVATE ${GLOBELENS_PCH_HEADERS})
      continue()
    endif()
    globelens_pkg_config_flags(${target} flags)
    if(flags)
      globelens_pch_for_flags("${flags}" pch)
    else()
      set(pch globelens_pch)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endforeach()
endfunction()

# Applies the shared header to every library and executable below the given folders. A target
# whose flags change what the headers define shares one made with those flags: one linking
# pkg-config packages shares the one for its packages' flags; one marked GLOBELENS_OWN_PCH
# (optimised in Debug) builds its own. A mismatch is a -Winvalid-pch warning (an error in dev).
function(globelens_precompile)
  if(NOT GLOBELENS_PCH)
    return()
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/globelens_pch.cpp "")
  add_library(globelens_pch OBJECT ${PROJECT_BINARY_DIR}/globelens_pch.cpp)
  target_link_libraries(globelens_pch PRIVATE globelens_options)
  target_precompile_headers(globelens_pch PRIVATE ${GLOBELENS_PCH_HEADERS})
  set_property(GLOBAL PROPERTY GLOBELENS_PCH_COUNT 0)
  foreach(dir IN LISTS ARGN)
    globelens_targets_below(${PROJECT_SOURCE_DIR}/${dir} targets)
    globelens_precompile_targets(${targets})
  endforeach()
endfunction()

# Unity batches: the sources of each target below the given folders, compiled eight to a
# unit. Most of a debug compile is a unit's fixed cost (loading the precompiled header, parsing
# our own headers, emitting the same inline functions again), so a clean build takes well under
# half the time; editing one file recompiles its batch. Names local to a file must therefore
# differ within a target (a clash is a redefinition error, never silent), and
# tools/check-units.py compiles every file on its own so that a missing include cannot hide
# behind a neighbour.
option(GLOBELENS_UNITY "Compile in unity batches" ON)
function(globelens_unity)
  if(NOT GLOBELENS_UNITY)
    return()
  endif()
  foreach(dir IN LISTS ARGN)
    globelens_targets_below(${PROJECT_SOURCE_DIR}/${dir} targets)
    foreach(target IN LISTS targets)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
      # In a batch every file is an included one to GCC, which then takes a file's own classes
      # that hold anonymous-namespace types for classes shared between units.
      target_compile_options(${target} PRIVATE
                             $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endforeach()
  endforeach()
endfunction()
