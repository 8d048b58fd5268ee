# Runs a checker program of the desktop's standards on one of our files, and fails when the
# checker does. A checker that is not installed skips the test (scripts/install-deps.sh installs
# them all). Run by ctest with CHECKER (program name) and ARGS (its arguments, a list) set.
find_program(checker_path ${CHECKER})
if(NOT checker_path)
  message(STATUS "SKIP: ${CHECKER} is not installed")
  return()
endif()
execute_process(COMMAND ${checker_path} ${ARGS} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "${CHECKER} ${ARGS}:\n${out}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CHECKER} failed: ${result}")
endif()
