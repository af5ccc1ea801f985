# libFuzzer programs, one per harness (PELMARET_FUZZ, clang only). The
# libraries are built with -fsanitize=fuzzer-no-link,address,undefined (set
# in the top CMakeLists.txt); each harness source is compiled again with
# PELMARET_LIBFUZZER defined, which gives it its entry point, and linked
# with -fsanitize=fuzzer into build/<dir>/fuzz/fuzz_<reader>. The target
# "fuzzers" builds them all; harnesses.txt lists each program with its seed
# corpus and regressions folders for tools/fuzz.sh.
set_property(GLOBAL PROPERTY PELMARET_FUZZ_LIST "")

function(pelmaret_fuzz_harnesses module)
  set(extra "")
  foreach(f IN LISTS ARGN)
    list(APPEND extra ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  file(GLOB harnesses CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
  foreach(src IN LISTS harnesses)
    get_filename_component(name ${src} NAME_WE)
    string(REGEX REPLACE "^fuzz_" "" reader ${name})
    add_executable(${name} ${src} ${extra} ${PROJECT_SOURCE_DIR}/foundation/testsupport/FuzzHarness.cpp)
    target_compile_definitions(${name} PRIVATE PELMARET_LIBFUZZER=1)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${module})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz)
    set_property(GLOBAL APPEND PROPERTY PELMARET_FUZZ_LIST
      "${name} ${dir}/corpus/${reader} ${dir}/regressions/${reader}")
  endforeach()
endfunction()

# After every module: the target that builds every harness, and the list.
function(pelmaret_fuzz_finish)
  get_property(list GLOBAL PROPERTY PELMARET_FUZZ_LIST)
  set(targets "")
  set(text "")
  foreach(line IN LISTS list)
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 0 target)
    list(APPEND targets ${target})
    string(APPEND text "${line}\n")
  endforeach()
  add_custom_target(fuzzers DEPENDS ${targets})
  file(WRITE ${PROJECT_BINARY_DIR}/fuzz/harnesses.txt "${text}")
endfunction()
