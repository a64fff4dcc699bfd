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
