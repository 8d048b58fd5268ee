# For the checks run by ctest as scripts: require_tools(NAME...) finds each program into
# NAME_path, or says which is missing and ends the calling script there, which ctest reads as a
# skip. In CI (QUELMORA_CI=1, set by .ci/run) a missing program fails the check instead, so that
# CI never passes without it. A macro, so that its return() ends the script that called it.
macro(require_tools)
  foreach(tool ${ARGN})
    find_program(${tool}_path ${tool})
    if(NOT ${tool}_path)
      if("$ENV{QUELMORA_CI}" STREQUAL "1")
        message(FATAL_ERROR "${tool} is not installed (scripts/install-deps.sh tests installs it)")
      endif()
      message(STATUS "SKIP: ${tool} is not installed (scripts/install-deps.sh tests installs it)")
      return()
    endif()
  endforeach()
endmacro()
