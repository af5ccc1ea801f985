# One static library per module folder. Sources are every *.cpp in the folder
# (and in the SOURCE_DIRS sub-folders); tests are every *.cpp in tests/, built
# into one executable <module>_tests and registered with ctest.
#
#   pelmaret_module(<name> [DEPS lib...] [SOURCE_DIRS dir...] [TEST_DEPS lib...]
#                   [FUZZ_SOURCES file...])
#
# FUZZ_SOURCES: test helpers (relative to the module folder) that the
# libFuzzer programs need beside the module library.
function(pelmaret_module name)
  cmake_parse_arguments(M "" "" "DEPS;SOURCE_DIRS;TEST_DEPS;FUZZ_SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(d IN LISTS M_SOURCE_DIRS)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${more})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform/include)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform/include)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()

  if(PELMARET_TESTS)
    set(tests)
    foreach(pattern IN LISTS PELMARET_TEST_SOURCES)
      file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${pattern})
      list(APPEND tests ${more})
    endforeach()
    if(PELMARET_TEST_SOURCES STREQUAL "*.cpp")
      # The replay tests call the fuzzing harnesses' functions.
      file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
      list(APPEND tests ${more})
    endif()
    list(REMOVE_DUPLICATES tests)
    if(tests)
      add_executable(${name}_tests ${tests})
      target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} testsupport GTest::gtest GTest::gmock)
      # Test code is compiled far more often than it runs: in debug builds it
      # is compiled without optimisation and with line tables only (enough
      # for sanitizer reports), over a precompiled GoogleTest header. The
      # libraries under test keep the build's own flags.
      target_compile_options(${name}_tests PRIVATE $<$<CONFIG:Debug>:-O0 -g1>)
      target_precompile_headers(${name}_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
      gtest_discover_tests(${name}_tests
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests
        DISCOVERY_TIMEOUT 60)
    endif()
  endif()
  if(PELMARET_FUZZ)
    pelmaret_fuzz_harnesses(${name} ${M_FUZZ_SOURCES})
  endif()
endfunction()
