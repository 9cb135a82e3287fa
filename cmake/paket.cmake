# A Debian package of the program (./dev paket): what `cmake --install`
# installs (every file and module of the install step), under the package
# build's own prefix (/usr), with the binary stripped and the shared-library
# dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vardelin)
set(CPACK_PACKAGE_VENDOR "${VARDELIN_YAPIMCI}")
set(CPACK_PACKAGE_CONTACT "${VARDELIN_BAKICI}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ücretsiz, reklamsız ve güvenli e-posta")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VARDELIN_WEB_ADRESI}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: the trusted certificates libcurl checks the service
# against, and the loader that draws the toolkit's SVG icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates, librsvg2-common")
# The Turkish dictionary: without it the compose dialog has no dictionary for
# the language it checks (Debian's hunspell dictionaries bring English only).
# The WebP loader of the image library: PNG, JPEG and GIF pictures of a
# message decode with the library's own loaders, WebP ones only with it
# (without it they show as their alt text).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, fonts-noto-color-emoji, hunspell-tr, webp-pixbuf-loader")
# CPack keeps the lines as they are given: each stays under Debian's 80
# columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Vardelin e-posta hizmetinin masaüstü istemcisi. Bir Vardelin hesabının"
       "postasını GTK 4 ve libadwaita penceresinde okur, arar ve yazar; oturumu"
       "sistemin parola kasasında tutar, yeni postayı bildirir ve bağlantı yokken"
       "kayıtlı iletileri gösterir.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/paket)
include(CPack)
