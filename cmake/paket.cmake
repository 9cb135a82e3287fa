# A Debian package of the program (./dev paket): what `cmake --install`
# installs, under /usr, with the binary stripped and the shared-library
# dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vardelin)
set(CPACK_PACKAGE_VENDOR "${VARDELIN_YAPIMCI}")
set(CPACK_PACKAGE_CONTACT "${VARDELIN_YAPIMCI} <gelistirici@${VARDELIN_POSTA_ALANI}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ücretsiz, reklamsız ve güvenli e-posta")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VARDELIN_WEB_ADRESI}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: the trusted certificates libcurl checks the service
# against, and the loader that draws the toolkit's SVG icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates, librsvg2-common")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, fonts-noto-color-emoji")
set(CPACK_PACKAGE_DESCRIPTION
    "Desktop client of the Vardelin mail service. It reads, searches and writes the mail of a Vardelin account in a GTK 4 and libadwaita window, keeps the session in the system's password store and announces new mail."
)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/paket)
include(CPack)
