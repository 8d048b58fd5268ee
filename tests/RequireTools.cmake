# For the checks run by ctest as scripts: require_tools(NAME...) finds each program into
# NAME_path, or says which is missing and ends the calling script there, which ctest reads as a
# skip. A macro, so that its return() ends the script that called it.
macro(require_tools)
  foreach(tool ${ARGN})
    find_program(${tool}_path ${tool})
    if(NOT ${tool}_path)
      message(STATUS "SKIP: ${tool} is not installed")
      return()
    endif()
  endforeach()
endmacro()
