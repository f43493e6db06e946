# Installation in Debian's folders and the two Debian packages (cpack -G DEB in the build
# folder): the install component `cli` becomes the command-line package without Qt, which also
# holds the private report writer library; `desktop` becomes the desktop program's package,
# which depends on the first at the same version. Included after the layers; OSTREL_PACKAGE_NAME,
# OSTREL_CLI_PACKAGE_NAME and OSTREL_APP_ID are set before them.

# Manual pages from the programs' own --help and --version (both answer without a display).
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP AND NOT OSTREL_SANITIZE AND NOT OSTREL_LIBFUZZER)
  # A command's own --help becomes a section of the page for each of COMMANDS.
  function(ostrel_man_page target description)
    cmake_parse_arguments(ARG "" "COMPONENT" "COMMANDS" ${ARGN})
    set(page ${PROJECT_BINARY_DIR}/man/${target}.1)
    set(include ${PROJECT_BINARY_DIR}/man/${target}.h2m)
    set(commands_section "")
    if(ARG_COMMANDS)
      set(commands_section
          COMMAND ${PROJECT_SOURCE_DIR}/scripts/man-page-commands.sh $<TARGET_FILE:${target}>
                  ${include} ${ARG_COMMANDS})
      set(include_option --include=${include})
    endif()
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      ${commands_section}
      COMMAND ${HELP2MAN} --no-info --no-discard-stderr --name=${description} ${include_option}
              --output=${page} $<TARGET_FILE:${target}>
      COMMAND ${GZIP} -9nf ${page}
      DEPENDS ${target} ${PROJECT_SOURCE_DIR}/scripts/man-page-commands.sh
      VERBATIM)
    add_custom_target(${target}_man ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${ARG_COMPONENT})
  endfunction()
  ostrel_man_page(OstrelStorageSpaceCalculator "plan the storage of video-surveillance recordings"
                  COMPONENT desktop)
  ostrel_man_page(ostrel-storage "storage planning for video surveillance without a display"
                  COMPONENT cli COMMANDS summary report estimate check measure)
else()
  message(STATUS "help2man or gzip not found (or a sanitizer build): no manual pages")
endif()

configure_file(${PROJECT_SOURCE_DIR}/app/${OSTREL_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/packaging/${OSTREL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${OSTREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)

# Debian wants the change log compressed, reproducibly (no name or time stamp inside).
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
  VERBATIM)
add_custom_target(packaging_changelog ALL DEPENDS ${changelog})
# Each package has its own copy: Debian wants both files in every package's doc folder.
install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${OSTREL_CLI_PACKAGE_NAME} COMPONENT cli)
install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${OSTREL_PACKAGE_NAME} COMPONENT desktop)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME ${OSTREL_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ostrel")
set(CPACK_PACKAGE_CONTACT "Ostrel Developer <dev@ostrel.example>")
set(CPACK_DEBIAN_PACKAGE_SOURCE ${OSTREL_PACKAGE_NAME})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.ostrel.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private libraries come from the build for dpkg-shlibdeps: the desktop package's program
# needs them, though they ship in the command-line package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/${OSTREL_PRIVATE_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# Each description's first line is its package's summary.
set(CPACK_DEBIAN_CLI_PACKAGE_NAME ${OSTREL_CLI_PACKAGE_NAME})
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "storage planning for video-surveillance recordings, command line
A calculator of the storage that camera groups need per day, for a
retention period, and of the days that a given storage holds.
ostrel-storage reads plans saved as XML and gives their figures, PDF
reports, reference bit-rates, checks and the measured bit-rate of a
recording without a display. The package also holds the report writer
library that the desktop program shares.")
# Reports of names beyond Windows-1252 embed one of these TrueType fonts, found through
# fontconfig: DejaVu Sans for Latin, Greek and Cyrillic, WenQuanYi Micro Hei also for Chinese,
# Japanese and Korean. dpkg-shlibdeps adds the libraries.
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME ${OSTREL_PACKAGE_NAME})
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION
    "storage planning for video-surveillance recordings, desktop program
A calculator of the storage that camera groups need per day, for a
retention period, and of the days that a given storage holds. It proposes
reference bit-rates, saves plans as XML, opens them from the file manager
and prints PDF reports. The command-line program and the report writer
library it uses come in the package ostrel-storage.")
# The report writer library is built with the program, so only the same version will do.
set(CPACK_COMPONENT_DESKTOP_DEPENDS cli)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
include(CPack)
