# `cpack -G DEB` in a build tree makes the Debian package; scripts/package runs it in a release tree.
# The libraries the programs link come from dpkg-shlibdeps; what Qt loads as plugins at run time
# (the SVG icons, the Wayland platform) and the language data Tesseract reads no linker sees, so
# they are named here. The recognition helper leaves out a missing Chinese model, so those are only
# recommended.
set(GORVINA_PACKAGE_MAINTAINER "Gorvina maintainers <support@gorvina.app>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME gorvina)
set(CPACK_PACKAGE_VENDOR Gorvina)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${GORVINA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clipboard history, JSON and text tools and screenshots")
# Lines of the control file's long description, kept under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Gorvina lives in the system tray and keeps everyday desktop tools one"
    "shortcut away: a clipboard history of text, images and files with a panel"
    "that pastes an entry back into the window you were in, saved phrases and a"
    "file shelf; a JSON formatter, a JSON comparison that ignores key order and"
    "a line comparison of texts, also on the command line as gorvina-tool; and"
    "screenshots to annotate, copy, save or pin. Every text is available in"
    "English and Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://gorvina.app/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-wayland, tesseract-ocr-eng")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-image-formats-plugins, tesseract-ocr-chi-sim, tesseract-ocr-chi-tra")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
