# Installing Feedwright as a Linux desktop application, and its Debian package:
#   cmake --install build --prefix /usr        (DESTDIR works too)
#   cmake --build build --target package       (build/feedwright_<version>_<arch>.deb)
include(GNUInstallDirs)

set(id ${FEEDWRIGHT_APP_ID})
set(data ${PROJECT_SOURCE_DIR}/data)
set(generated ${PROJECT_BINARY_DIR}/data)

# Files that carry the version.
configure_file(${data}/${id}.metainfo.xml ${generated}/${id}.metainfo.xml @ONLY)
configure_file(${data}/feedwright.1 ${generated}/feedwright.1 @ONLY)
configure_file(${data}/feedwright-check.1 ${generated}/feedwright-check.1 @ONLY)
configure_file(${data}/feedwright-sheet.1 ${generated}/feedwright-sheet.1 @ONLY)
configure_file(${data}/feedwright-import.1 ${generated}/feedwright-import.1 @ONLY)
configure_file(${data}/feedwright-export.1 ${generated}/feedwright-export.1 @ONLY)
configure_file(${data}/changelog ${generated}/changelog @ONLY)
# Debian wants compressed manuals and changelog, without time stamps (gzip -n).
foreach(file feedwright.1 feedwright-check.1 feedwright-sheet.1 feedwright-import.1
             feedwright-export.1 changelog)
  add_custom_command(OUTPUT ${generated}/${file}.gz
                     COMMAND gzip -9n -c ${generated}/${file} > ${generated}/${file}.gz
                     DEPENDS ${generated}/${file} VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${generated}/feedwright.1.gz
                  ${generated}/feedwright-check.1.gz ${generated}/feedwright-sheet.1.gz
                  ${generated}/feedwright-import.1.gz ${generated}/feedwright-export.1.gz
                  ${generated}/changelog.gz)

install(TARGETS feedwright feedwright-check feedwright-sheet feedwright-import
                feedwright-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window program's import and print dialogs, a private program (app/desktop/main.cpp).
install(TARGETS feedwright-desktop RUNTIME DESTINATION lib/feedwright)
install(FILES ${data}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${data}/${id}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${id}.xml)
install(FILES ${data}/icons/${id}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES ${data}/icons/${id}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${id}.png)
endforeach()
install(FILES ${generated}/feedwright.1.gz ${generated}/feedwright-check.1.gz
              ${generated}/feedwright-sheet.1.gz ${generated}/feedwright-import.1.gz
              ${generated}/feedwright-export.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/feedwright/examples)
# The work-material table the programs carry compiled in, beside the samples for a shop
# to read and copy into its tool folder as CNC_Materials.ini.
install(FILES ${data}/work-materials.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/feedwright)
# The README and the guides a machinist reads, laid out as in the source tree so that
# their links hold (the developers' architecture page stays with the source).
install(FILES ${data}/copyright ${generated}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/feedwright)
install(FILES ${PROJECT_SOURCE_DIR}/docs/tool-files.md ${PROJECT_SOURCE_DIR}/docs/importing.md
              ${PROJECT_SOURCE_DIR}/docs/sheet.md ${PROJECT_SOURCE_DIR}/docs/cutting.md
              ${PROJECT_SOURCE_DIR}/docs/accessibility.md ${PROJECT_SOURCE_DIR}/docs/exporting.md
              ${PROJECT_SOURCE_DIR}/docs/sheet.png
              ${PROJECT_SOURCE_DIR}/docs/screenshot-comma.png
              ${PROJECT_SOURCE_DIR}/docs/screenshot-point.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/feedwright/docs)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME feedwright)
set(CPACK_PACKAGE_VENDOR "The Feedwright developers")
set(CPACK_PACKAGE_CONTACT "The Feedwright developers <developers@feedwright.org>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The synopsis is the project's description; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Feedwright is a small desktop calculator for machinists, CNC programmers and
apprentices: six fields hold the spindle speed, cutting speed, table feed,
number of teeth, diameter and feed per tooth of a milling cutter, and stay
consistent while you type.

Tool presets come from plain INI files in ~/Feedwright: pick a tool, a work
material and a size, and the fields are filled in. feedwright-check finds
mistakes in tool files before they reach the machine; feedwright-sheet prints
the cutting-data chart of a tool library, with the machine's limits, as a PDF
or a CSV table; feedwright-import turns Fusion 360/HSM, Vectric and CSV tool
libraries into tool files, and feedwright-export writes the library out as a
LinuxCNC tool table and a Fusion 360 library. A sample tool library is in
/usr/share/feedwright/examples.")
# Computed from the binaries, plus the platform plugins Qt needs to open a window (and
# to draw the chart offscreen) and the font the chart is set in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
# Names in scripts the chart's font lacks (Arabic, Hebrew, Greek, Cyrillic beyond it,
# Indic scripts) are drawn with a font of wide coverage instead of as empty boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core")
include(CPack)
