# Build helpers shared by every folder: warnings, sanitizers, the layer check,
# and one function per kind of target so that folders stay declarative.

if(SUMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SUMORA_BUILD_FUZZ)
  # Libraries get coverage instrumentation; the fuzz executables add the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The include graph is checked before anything compiles: a forbidden include
# fails the build (see cmake/CheckLayers.cmake for the rules).
add_custom_target(check_layers ALL
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking the include graph against the layer rules"
  VERBATIM)

function(sumora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wconversion -Wsign-conversion -Wimplicit-fallthrough -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports std::string::insert at -O3 as overlapping (GCC bug 105329).
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# sumora_library(name SOURCES...): one static library per source folder.
function(sumora_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  sumora_warnings(${name})
  add_dependencies(${name} check_layers)
endfunction()

# sumora_test(name SOURCES... LIBS libs...): one GoogleTest program per test folder.
function(sumora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  sumora_warnings(${name})
  target_compile_definitions(${name} PRIVATE
    SUMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SUMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# sumora_bench(name SOURCES... LIBS libs...)
function(sumora_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  sumora_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY SUMORA_BENCHES ${name})
endfunction()

# sumora_fuzz(what SOURCE LIBS libs...): with SUMORA_BUILD_FUZZ a libFuzzer
# program fuzz_<what>; otherwise, when tests are built, a replay program that
# runs every file of fuzz/corpus/<what> through the same entry point as a test.
function(sumora_fuzz what source)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  set(name fuzz_${what})
  if(SUMORA_BUILD_FUZZ)
    add_executable(${name} ${source})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(SUMORA_BUILD_TESTS)
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    add_test(NAME ${name}_corpus
      COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${what})
  else()
    return()
  endif()
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  sumora_warnings(${name})
endfunction()
