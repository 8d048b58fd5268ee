# Runs a checker program of the desktop's standards on one of our files, and fails when the
# checker does. A checker that is not installed skips the test, or fails it in CI
# (RequireTools.cmake). Run by ctest with CHECKER (program name) and ARGS (its arguments, a list)
# set.
include(${CMAKE_CURRENT_LIST_DIR}/RequireTools.cmake)
require_tools(${CHECKER})
set(checker_path ${${CHECKER}_path})
execute_process(COMMAND ${checker_path} ${ARGS} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "${CHECKER} ${ARGS}:\n${out}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CHECKER} failed: ${result}")
endif()
