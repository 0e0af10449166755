# `cpack -G DEB` in a build tree makes marvessa_<version>_<arch>.deb from the
# install rules; scripts/package builds the tree and runs it.
set(MARVESSA_PACKAGE_MAINTAINER "Marvessa maintainers <packages@marvessa.net>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marvessa)
set(CPACK_PACKAGE_VENDOR Marvessa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "offline text toolbox for Chinese-language users")
# Lines of the extended description, wrapped as Debian policy asks.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Marvessa is one window whose tabs encrypt, encode, decode and digest"
    "text: DES and AES text ciphers to hex, MD5, MD4 and SHA-1 digests,"
    "Base64, URL and Unicode escapes, simplified and traditional characters,"
    "pinyin and GB2312 area-position codes; text files in any common Chinese"
    "encoding are detected, opened and converted to UTF-8 losslessly. The"
    "command marvessa-cli runs exactly the same transforms from scripts."
    "Marvessa keeps no settings and talks to no server.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${MARVESSA_PUBLISHER_ADDRESS}/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MARVESSA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's captions are Chinese: without a CJK font they are boxes.
# Qt's own menus and file dialogs in Chinese; without it they are in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-uming | fonts-noto-cjk | fonts-wqy-zenhei, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
