# Registers a GoogleTest program with CTest one test suite at a time: each suite's
# cases run in one process. A process of the sanitizer build costs about 0.3 s of
# processor time before its first test (relocations, the sanitizers' set-up, the
# leak check at exit), more than most unit tests take, so a process per case spent
# most of the suite's time on starting. The end-to-end and windowed programs,
# whose cases take seconds each, stay one case per process (gtest_discover_tests).
#
# Run as a script after the build (-P), it lists the program's suites and writes
# the CTest file that adds them: EXE, OUT, TIMEOUT, LIST_TIMEOUT, WORKING_DIRECTORY,
# ENVIRONMENT (one variable).
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE listed RESULT_VARIABLE status
                  TIMEOUT ${LIST_TIMEOUT})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${listed}")
  endif()
  string(REPLACE "\n" ";" lines "${listed}")
  set(script "")
  foreach(line IN LISTS lines)
    # A suite's line starts in the first column ("Suite." or "Prefix/Suite/0.  # TypeParam = ...").
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND script "add_test([==[${suite}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
             "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
             " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
    endif()
  endforeach()
  if(script STREQUAL "")
    message(FATAL_ERROR "${EXE} lists no test suite")
  endif()
  file(WRITE "${OUT}" "${script}")
  return()
endif()

set(CELMORA_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# celmora_test_suites(target TIMEOUT seconds): the target's suites, each a CTest
# test, with the tests' limits (tests/CMakeLists.txt). Before the program is built,
# CTest lists it as <target>_NOT_BUILT, as gtest_discover_tests does.
function(celmora_test_suites target)
  cmake_parse_arguments(S "" "TIMEOUT" "" ${ARGN})
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "EXE=$<TARGET_FILE:${target}>" -D "OUT=${tests_file}" -D "TIMEOUT=${S_TIMEOUT}"
            -D "LIST_TIMEOUT=${CELMORA_TEST_LIST_TIMEOUT}" -D "ENVIRONMENT=${CELMORA_TEST_ENVIRONMENT}"
            -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}" -P "${CELMORA_TEST_SUITES_SCRIPT}"
    BYPRODUCTS "${tests_file}" VERBATIM)
  file(WRITE "${include_file}"
       "if(EXISTS \"${tests_file}\")\n  include(\"${tests_file}\")\nelse()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
