# cpack -G DEB in the build directory: meridox_<version>_<arch>.deb.

set(CPACK_PACKAGE_NAME meridox)
set(CPACK_PACKAGE_VENDOR "the MERIDOX authors")
set(CPACK_PACKAGE_CONTACT "MERIDOX maintainers <meridox@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "contest log to logging program data file converter")
set(CPACK_PACKAGE_DESCRIPTION
    "meridox converts the log of a VHF, UHF or microwave contest, kept as a\n"
    "plain-text column table, into the semicolon-separated data file of the\n"
    "Zorvik logging program. Distance and bearing of every contact are\n"
    "computed from the two Maidenhead locators. It talks German in an\n"
    "80-column terminal, or takes both file names on the command line for\n"
    "scripts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME meridox)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Directories root:root 0755, files 0644 and the program 0755, whatever the
# umask of the build: the install gives the files their modes, the script the
# directories (the default directory permissions alone pass through the umask).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/directory_modes.cmake)
set(CPACK_GENERATOR DEB)
# A source archive leaves out the build directories and the repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
