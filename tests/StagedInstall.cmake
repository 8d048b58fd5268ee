# Installs the build into a staging folder (DESTDIR) and checks that every file a desktop
# install needs arrives in its standard place. Run by ctest with BUILD_DIR and STAGE_DIR set.
file(REMOVE_RECURSE "${STAGE_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}\n${out}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${STAGE_DIR}" "${STAGE_DIR}/*")
list(SORT installed)
string(REPLACE ";" "\n  " listing "${installed}")
message(STATUS "Installed files:\n  ${listing}")

set(expected
  usr/bin/quelmora
  usr/bin/qmr
  usr/lib/quelmora/quelmora
  usr/lib/quelmora/qmr
  usr/lib/quelmora/help/index.html
  usr/share/applications/quelmora.desktop
  usr/share/mime/packages/quelmora-listing.xml
  usr/share/icons/hicolor/256x256/apps/quelmora.png
  usr/share/thumbnailers/quelmora.thumbnailer
  usr/share/metainfo/org.example.quelmora.metainfo.xml
  usr/share/man/man1/quelmora.1.gz
  usr/share/man/man1/qmr.1.gz
  usr/share/doc/quelmora/copyright
  usr/share/doc/quelmora/changelog.gz
  usr/share/doc/quelmora/examples/readers/bwbasic.bas
  usr/share/doc/quelmora/examples/readers/brandy.bbc
  usr/share/doc/quelmora/examples/readers/pcbasic.bas
  usr/share/doc/quelmora/examples/readers/yabasic.yab)
foreach(path IN LISTS expected)
  if(NOT EXISTS "${STAGE_DIR}/${path}")
    message(FATAL_ERROR "missing from the install: ${path}")
  endif()
endforeach()

# The command links must lead to the programs beside the help page.
foreach(program quelmora qmr)
  if(NOT IS_SYMLINK "${STAGE_DIR}/usr/bin/${program}")
    message(FATAL_ERROR "usr/bin/${program} is not a link")
  endif()
  file(READ_SYMLINK "${STAGE_DIR}/usr/bin/${program}" target)
  if(NOT target STREQUAL "../lib/quelmora/${program}")
    message(FATAL_ERROR "usr/bin/${program} points to ${target}")
  endif()
endforeach()

file(READ "${STAGE_DIR}/usr/share/applications/quelmora.desktop" desktop)
foreach(key "Exec=quelmora %f" "Icon=quelmora" "MimeType=text/x-quelmora-listing;")
  string(FIND "${desktop}" "${key}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${key}")
  endif()
endforeach()

# The AppStream metadata names the desktop entry that arrives beside it.
find_program(appstreamcli appstreamcli)
if(appstreamcli)
  execute_process(COMMAND ${appstreamcli} validate-tree --no-net "${STAGE_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree failed:\n${out}")
  endif()
elseif("$ENV{QUELMORA_CI}" STREQUAL "1")
  message(FATAL_ERROR "appstreamcli is not installed (scripts/install-deps.sh tests installs it)")
else()
  message(STATUS "not checked against the AppStream metadata: appstreamcli is not installed")
endif()
