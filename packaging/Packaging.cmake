# The Debian package, made from the install rules: cpack -G DEB in the build
# folder (README). Its dependencies are the shared libraries the programs link,
# found by dpkg-shlibdeps (Debian package dpkg-dev), plus the Qt platform
# plugins a window needs at run time.
set(CPACK_PACKAGE_NAME tessapart)
set(CPACK_PACKAGE_VENDOR "Tessapart developers")
set(CPACK_PACKAGE_CONTACT "Tessapart developers <tessapart@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "collates files and folders onto CDs, DVDs and Blu-ray discs")
set(CPACK_PACKAGE_DESCRIPTION "Tessapart puts a list of files and folders onto as few removable disks as possible (CD, DVD, Blu-ray or any byte count) and shows a report of which path goes on which disk. Paths can be grouped to stay together and pinned to a disk by hand.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
