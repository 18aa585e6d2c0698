# A Debian package of what `make install PREFIX=/usr` lays out:
#   make deb   ->  build/panthel_<version>_<arch>.deb
# The package's dependencies are worked out by dpkg-shlibdeps from the
# shared libraries the program links (the Qt 6 libraries among them), so
# the package names what the machine it was built on provides.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME panthel)
set(CPACK_PACKAGE_VERSION ${PANTHEL_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The Panthel developers <panthel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Two-pane file manager")
set(CPACK_PACKAGE_DESCRIPTION
  "Two directory panes side by side, marking with mouse, keys or wildcard\npatterns, copy, move, rename, delete, attributes, a directory tree per\ndrive, a built-in text and hex viewer, background file search and\nprogram launching.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sessions service starts text-mode programs in a terminal.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xterm")
set(CPACK_STRIP_FILES ON)
include(CPack)
