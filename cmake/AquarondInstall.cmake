# Installation in the Debian places and the Debian package (cpack -G DEB).
#   bin/aquarond, bin/aquarond-batch           the two programs
#   share/aquarond/doc/manual/*.md             the manual the help window reads, with the pages
#   share/aquarond/doc/*.md, *.png             and pictures its links name (one folder up)
#   share/aquarond/examples/                   the examples (read-only; the program copies one to
#                                              the user's documents before opening it)
#   share/applications, share/icons, share/mime/packages   desktop entry, icon, file types
#   share/man/man1                             aquarond.1 and aquarond-batch.1 (made from --help)
include(GNUInstallDirs)

set(AQUAROND_DATA_DIR "${CMAKE_INSTALL_DATADIR}/aquarond")

install(TARGETS aquarond aquarond-batch RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/manual/" DESTINATION "${AQUAROND_DATA_DIR}/doc/manual"
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
file(GLOB manual_pictures "${PROJECT_SOURCE_DIR}/docs/*.png")
install(FILES "${PROJECT_SOURCE_DIR}/docs/file-formats.md" "${PROJECT_SOURCE_DIR}/docs/glossary.md" ${manual_pictures}
        DESTINATION "${AQUAROND_DATA_DIR}/doc")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION "${AQUAROND_DATA_DIR}/examples"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(FILES "${PROJECT_SOURCE_DIR}/packaging/aquarond.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/aquarond.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/aquarond-mime.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages"
        RENAME aquarond.xml)

# The man pages: aquarond.1 is written by hand, aquarond-batch.1 is made from the runner's --help
# so that the two never disagree. Debian keeps them compressed.
set(man_dir "${PROJECT_BINARY_DIR}/man")
add_custom_command(
  OUTPUT "${man_dir}/aquarond-batch.1.gz" "${man_dir}/aquarond.1.gz"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${man_dir}"
  COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:aquarond-batch>" -D "OUTPUT=${man_dir}/aquarond-batch.1"
          -D "VERSION=${PROJECT_VERSION}" -P "${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake"
  COMMAND gzip -9n -f "${man_dir}/aquarond-batch.1"
  COMMAND gzip -9n -c "${PROJECT_SOURCE_DIR}/packaging/aquarond.1" > "${man_dir}/aquarond.1.gz"
  DEPENDS aquarond-batch "${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake" "${PROJECT_SOURCE_DIR}/packaging/aquarond.1"
  COMMENT "Man pages of aquarond and aquarond-batch"
  VERBATIM)
add_custom_target(man_pages ALL DEPENDS "${man_dir}/aquarond-batch.1.gz" "${man_dir}/aquarond.1.gz")
install(FILES "${man_dir}/aquarond.1.gz" "${man_dir}/aquarond-batch.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# The package. Its dependencies are found from the programs' libraries (dpkg-shlibdeps); the Qt
# platform plugins are loaded at run time, so they are named here.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "aquarond")
set(CPACK_PACKAGE_VENDOR "Aqua-Rond")
set(CPACK_PACKAGE_CONTACT "Aquarond developers <aquarond@aqua-rond.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "groundwater flow in one or two aquifers on a finite-element network")
set(CPACK_PACKAGE_DESCRIPTION
    "Aquarond computes steady and transient groundwater heads in one or two aquifers under a top system of fixed heads, drains, rivers, evaporation and recharge, on a network of nodes made by its grid generator. It shows water balances, contours, flowlines with travel times and time curves, and runs batch files of calculations; aquarond-batch runs them without a window.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "aquarond")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-svg-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
