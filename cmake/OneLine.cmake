# Shared build helpers.

# Warnings for our own code; treated as errors.
function(oneline_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused
    -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough -Werror)
  # At -O3, GCC 12 reports -Wrestrict inside the standard library's string code (GCC bug 105329):
  # kept as a warning so that Release builds go through.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-error=restrict>)
  endif()
endfunction()

# The repository root: headers are included from it ("engine/core/log.h"), whichever project
# includes this tree.
set(ONELINE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. CACHE INTERNAL "")
cmake_path(NORMAL_PATH ONELINE_ROOT)

# A library of ours: oneline_library(name [COMPONENTS] SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# COMPONENTS: its files register component types by name from static initialisers (ENGINE_COMPONENT),
# which a linker drops from an archive when nothing else in the file is used. Every executable that
# links such a library, directly or through other libraries, takes it whole (see below): consumers
# link what they use and list nothing else.
function(oneline_library name)
  cmake_parse_arguments(A "COMPONENTS" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${ONELINE_ROOT}>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} PRIVATE ${A_DEPS})
  oneline_warnings(${name})
  if(A_COMPONENTS)
    set_property(GLOBAL APPEND PROPERTY ONELINE_COMPONENT_LIBRARIES ${name})
  endif()
endfunction()

# A plain link, kept for existing link lines: component libraries are taken whole wherever they are
# linked.
function(oneline_link_whole target visibility lib)
  target_link_libraries(${target} ${visibility} ${lib})
endfunction()

# The libraries a target links, directly or through others (our own targets and aliases of them).
function(_oneline_link_closure target out)
  set(queue ${target})
  set(seen "")
  while(queue)
    list(POP_FRONT queue item)
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(real ${item} ALIASED_TARGET)
    if(real)
      set(item ${real})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${item} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_oneline_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _oneline_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Run once, when the whole project (ours or the one that includes this tree) is configured: each
# executable takes the component libraries of its link closure whole. Through the linker options,
# ahead of the usual link line, so that a library that is also a plain dependency of another is not
# named with two link features (which CMake refuses); one option group, as CMake folds repeated
# options.
function(_oneline_link_components_whole)
  get_property(components GLOBAL PROPERTY ONELINE_COMPONENT_LIBRARIES)
  _oneline_targets_under(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    _oneline_link_closure(${target} closure)
    set(archives "")
    foreach(lib ${closure})
      if(lib IN_LIST components)
        list(APPEND archives "$<TARGET_FILE:${lib}>")
      endif()
    endforeach()
    if(archives)
      list(JOIN archives " " archives)
      target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive ${archives} -Wl,--no-whole-archive")
    endif()
  endforeach()
endfunction()
get_property(_oneline_deferred GLOBAL PROPERTY ONELINE_COMPONENTS_DEFERRED)
if(NOT _oneline_deferred)
  set_property(GLOBAL PROPERTY ONELINE_COMPONENTS_DEFERRED TRUE)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _oneline_link_components_whole)
endif()

# A GoogleTest executable: oneline_test(name SOURCES ... DEPS ...)
# Every test case becomes its own ctest test.
function(oneline_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  oneline_warnings(${name})
  target_compile_definitions(${name} PRIVATE ONELINE_SOURCE_DIR="${ONELINE_ROOT}")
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
