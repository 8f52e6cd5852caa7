# Shared build helpers.

# Warnings for our own code; treated as errors.
function(oneline_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused
    -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough -Werror)
endfunction()

# A library of ours: oneline_library(name SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# Headers are included from the repository root ("engine/core/log.h").
function(oneline_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} PRIVATE ${A_DEPS})
  oneline_warnings(${name})
endfunction()

# Links a library whole, so that the component registrations in its object files are kept.
function(oneline_link_whole target visibility lib)
  target_link_libraries(${target} ${visibility} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endfunction()

# A GoogleTest executable: oneline_test(name SOURCES ... DEPS ...)
# Every test case becomes its own ctest test.
function(oneline_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  oneline_warnings(${name})
  target_compile_definitions(${name} PRIVATE ONELINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(labels ${A_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
    PROPERTIES LABELS "${labels}" TIMEOUT 300)
endfunction()

# A Google Benchmark executable: oneline_bench(name SOURCES ... DEPS ...)
function(oneline_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark Threads::Threads)
  oneline_warnings(${name})
endfunction()

# A libFuzzer target: oneline_fuzz(name SOURCES ... DEPS ... [CORPUS dir])
function(oneline_fuzz name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY ONELINE_FUZZ_TARGETS "${name}|${A_CORPUS}")
endfunction()
