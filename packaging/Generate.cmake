# Writes qmr's manual page from its template with the text of "qmr --help" filled in, so the
# page always shows the options the program has, and compresses it and the other files Debian
# wants compressed (COMPRESS: the other manual pages, the changelog) into OUT_DIR. Run with
# QMR, TEMPLATE, COMPRESS and OUT_DIR set.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${QMR} --help
  OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "qmr --help failed: ${result}")
endif()

# The page calls the program "qmr", whatever path the help text shows it run from.
string(REPLACE "${QMR}" "qmr" help "${help}")
# The help text as roff: backslashes and minus signs escaped, and no line may start a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
set(QMR_HELP "${help}")
configure_file(${TEMPLATE} ${OUT_DIR}/qmr.1 @ONLY)

foreach(page ${OUT_DIR}/qmr.1 ${COMPRESS})
  get_filename_component(name ${page} NAME)
  # -n: no name or time stamp in the archive, so the same page gives the same bytes.
  execute_process(COMMAND gzip -9n -c ${page} OUTPUT_FILE ${OUT_DIR}/${name}.gz RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed: ${result}")
  endif()
endforeach()
