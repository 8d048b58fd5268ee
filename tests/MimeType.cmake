# Installs the listing's MIME type into a database of its own beside the system's and asks the
# desktop, as xdg-mime does on a GNOME desktop, what listings and other files of the same names
# are: a listing by its tag, anything else what it was. Run by ctest with SOURCE_DIR and WORK_DIR
# set; skipped when update-mime-database, gio or xdg-mime is not installed.
include(${CMAKE_CURRENT_LIST_DIR}/RequireTools.cmake)
require_tools(update-mime-database gio xdg-mime)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/data/mime/packages" "${WORK_DIR}/files")
file(COPY "${SOURCE_DIR}/data/quelmora-listing.xml" DESTINATION "${WORK_DIR}/data/mime/packages")
execute_process(COMMAND ${update-mime-database_path} "${WORK_DIR}/data/mime" RESULT_VARIABLE result
  OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "update-mime-database failed: ${result}")
endif()

set(failures "")
foreach(extension b bas d)
  file(WRITE "${WORK_DIR}/files/tagged.${extension}" "'QMR1\n3\n0,0,0\n1,0,0\n0,1,0\n1\n0,1,2,2\n")
  file(WRITE "${WORK_DIR}/files/untagged.${extension}" "10 PRINT \"HELLO\"\n20 END\n")
endforeach()
set(expectations
  tagged.b text/x-quelmora-listing tagged.bas text/x-quelmora-listing tagged.d text/x-quelmora-listing
  untagged.b text/plain untagged.bas text/plain untagged.d text/x-dsrc)
list(LENGTH expectations count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET expectations ${i} name)
  list(GET expectations ${j} expected)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_CURRENT_DESKTOP=GNOME "XDG_DATA_HOME=${WORK_DIR}/data"
            XDG_DATA_DIRS=/usr/local/share:/usr/share "HOME=${WORK_DIR}"
            ${xdg-mime_path} query filetype "${WORK_DIR}/files/${name}"
    OUTPUT_VARIABLE type OUTPUT_STRIP_TRAILING_WHITESPACE)
  message(STATUS "${name}: ${type}")
  if(NOT type STREQUAL expected)
    string(APPEND failures "${name} is '${type}', expected ${expected}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
