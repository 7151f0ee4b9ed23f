# The Debian package: `cpack -G DEB` in the build folder. Its libraries come from dpkg-shlibdeps;
# what the program loads at run time, shlibdeps cannot see, so it is named here.
set(CPACK_PACKAGE_NAME brindlemark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Brindlemark developers <developers@brindlemark.cz>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small rich-text editor with a Czech user interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Brindlemark is a small, fast rich-text editor. It opens RTF written by other word\n\
processors and plain text, saves RTF, prints, and sends the text by e-mail.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG image plugin draws the icons. The editing area uses Qt's text engine from its private
# headers, which hold only for the Qt version built against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-base-abi (= ${Qt6_VERSION})")
# Fonts with the metrics of the common Windows fonts, so documents keep their layout.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-liberation2 | fonts-liberation, fonts-crosextra-carlito, fonts-crosextra-caladea")

include(CPack)
