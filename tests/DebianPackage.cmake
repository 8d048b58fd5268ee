# Builds the Debian package from the build folder and has lintian check it: no error and no
# warning may remain. Also checks that the dependencies came from the binaries and that the
# packages nothing links against are named. Run by ctest with BUILD_DIR and OUT_DIR set;
# skipped when lintian or dpkg-shlibdeps is not installed, failed then in CI (RequireTools.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/RequireTools.cmake)
require_tools(lintian dpkg-shlibdeps dpkg-deb)

file(REMOVE_RECURSE "${OUT_DIR}")
execute_process(
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb "${OUT_DIR}/*.deb")
if(NOT result EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack failed: ${result}\n${out}")
endif()

execute_process(COMMAND ${dpkg-deb_path} --field ${deb} Depends OUTPUT_VARIABLE depends)
message(STATUS "Depends: ${depends}")
foreach(package libc6 libqt6widgets6 fonts-ipafont-gothic qt6-translations-l10n)
  if(NOT depends MATCHES "(^|, )${package}( |,|\n|$)")
    message(FATAL_ERROR "the package does not depend on ${package}")
  endif()
endforeach()
execute_process(COMMAND ${dpkg-deb_path} --field ${deb} Recommends OUTPUT_VARIABLE recommends)
if(NOT recommends MATCHES "(^|, )xdg-utils( |,|\n|$)")
  message(FATAL_ERROR "the package does not recommend xdg-utils: ${recommends}")
endif()

execute_process(COMMAND ${dpkg-deb_path} --field ${deb} Recommends OUTPUT_VARIABLE recommends)
if(NOT recommends MATCHES "(^|, )qt6-wayland( |,|\n|$)")
  message(FATAL_ERROR "the package does not recommend qt6-wayland: ${recommends}")
endif()

# Info and pedantic tags are advice; errors and warnings fail.
execute_process(
  COMMAND ${lintian_path} --no-cfg --fail-on error,warning ${deb}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian:\n${out}")
if(NOT result EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian found faults: ${result}\n${err}")
endif()
