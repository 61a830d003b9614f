# How the program is installed and packed into a Debian package (cpack -G DEB, made by ./package.sh).
#
# The installed layout below the prefix (/usr) is the one fe::GetShippedFolder and fe::GetToolFolder
# look for: the program in bin/, the import tool in lib/kelvor/, the shipped read-only data in
# share/kelvor/. The desktop's menu entry, icon, project file types and software-centre metadata go
# where the desktop looks for them; dpkg's triggers refresh the desktop's caches after installation.

set(KELVOR_PACKAGE_MAINTAINER "Kelvor developers <kelvor@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(KELVOR_GUIDE_ADDRESS "${PROJECT_HOMEPAGE_URL}docs/guide/"
    CACHE STRING "Web address of the published user guide, ending with '/' (its screenshots are named in the metadata)")

set(kelvor_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(kelvor_generated ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS kelvor RUNTIME DESTINATION bin)
install(TARGETS bgx RUNTIME DESTINATION lib/kelvor)
install(DIRECTORY ${KELVOR_DATA_DIR}/ DESTINATION share/kelvor)
# The manual is made by the build beside the executable.
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Manual DESTINATION share/kelvor)

install(FILES ${kelvor_packaging}/kelvor.desktop DESTINATION share/applications)
install(FILES ${kelvor_packaging}/kelvor-mime.xml DESTINATION share/mime/packages RENAME kelvor.xml)
configure_file(${kelvor_packaging}/jp.qrix.kelvor.metainfo.xml.in ${kelvor_generated}/jp.qrix.kelvor.metainfo.xml
               @ONLY)
install(FILES ${kelvor_generated}/jp.qrix.kelvor.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${kelvor_packaging}/icons/kelvor-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kelvor.png)
endforeach()

# A native package's change log and copyright notice, and the manual page in English and in Japanese; the
# log and the pages are compressed the way Debian's tools do (maximum compression, no name or time stamp
# inside, so that equal sources give equal packages).
function(kelvor_gzip file)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endfunction()
execute_process(COMMAND date -u -R -d ${KELVOR_RELEASE_DATE} OUTPUT_VARIABLE KELVOR_RELEASE_CHANGELOG_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${kelvor_packaging}/changelog.in ${kelvor_generated}/changelog @ONLY)
kelvor_gzip(${kelvor_generated}/changelog)
install(FILES ${kelvor_generated}/changelog.gz ${kelvor_packaging}/copyright DESTINATION share/doc/kelvor)
configure_file(${PROJECT_SOURCE_DIR}/docs/man/kelvor.1.in ${kelvor_generated}/man/kelvor.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/docs/man/kelvor.ja.1.in ${kelvor_generated}/man/ja/kelvor.1 @ONLY)
kelvor_gzip(${kelvor_generated}/man/kelvor.1)
kelvor_gzip(${kelvor_generated}/man/ja/kelvor.1)
install(FILES ${kelvor_generated}/man/kelvor.1.gz DESTINATION share/man/man1)
install(FILES ${kelvor_generated}/man/ja/kelvor.1.gz DESTINATION share/man/ja/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KELVOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The binaries are stripped when they are packed, as dh_strip strips them (CMAKE_STRIP, set before the
# programs' folders are added).
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo location maps and photo ledgers from site photographs")
set(CPACK_PACKAGE_DESCRIPTION
    "Japanese-language desktop program for the staff of civil-engineering and
construction sites: the photographs of a job are imported into a project,
placed on location maps (web map tiles or a registered background picture)
as numbered marks with direction arrows, and handed in as Excel workbooks,
DXF drawings or shapefiles.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the programs link come from dpkg-shlibdeps; what they load or run at run time is named
# here: the IPA fonts every text is drawn with, Qt's Japanese translation of its own dialogs and buttons
# (without it every Qt text is English) and Qt's TIFF reader for background pictures. DXF drawings need
# the import tool's Python packages; xdg-utils lets the program open folders, workbooks and the manual on
# the desktop.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-ezdxf, python3-matplotlib, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Every file of the package carries the time the sources were last changed (cpack takes it from
# SOURCE_DATE_EPOCH), so that two builds of one commit give the same package bytes; a time given by the
# caller stands.
configure_file(${PROJECT_SOURCE_DIR}/cmake/KelvorCPackOptions.cmake.in ${kelvor_generated}/CPackOptions.cmake
               @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${kelvor_generated}/CPackOptions.cmake)
include(CPack)
