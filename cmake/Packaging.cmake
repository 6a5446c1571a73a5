# A Debian package of the installed game: `cpack` in the build directory writes
# pelmo_<version>_<arch>.deb. The package installs under /usr with the layout of Install.cmake.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "pelmo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Pelmo developers")
set(CPACK_PACKAGE_CONTACT "The Pelmo developers <pelmo@pelmo-game.github.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draughts for two players or against the computer")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Programs are stripped the way dh_strip does it (see packaging/strip.cmake), not by CPack's
# plain strip.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PELMO_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/strip.cmake")

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# Pictures are compressed already; xz still takes a third off the program and the texts.
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# CPack puts the summary above this as the synopsis and indents the lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pelmo is a game of draughts (dáma) for two people at one computer, or for
one person against the computer at five levels. It has flying kings, capture
chains by one piece and the huff instead of compulsory capturing. F1 opens the
rules beside the game, each with a diagram that plays its example turn, and a
manual comes with it. Every action can be taken back, the computer can suggest
a turn and review a game, the move list shows the game in numeric notation, and
games can be saved, exported and imported as PDN records. The game speaks
Slovak, or English at the player's choice.")
# The libraries come from dpkg-shlibdeps. Qt loads its window-system plugin at run time, and the
# window asks for its fonts by name, so those are declared by hand: DejaVu Sans for the menus,
# Carlito for the counters, and one script face that writes every Slovak letter of the panel
# (Kaushan Script, 100 KB; Debian 12's Dancing Script lacks Č, ť and ľ).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-crosextra-carlito, fonts-kaushanscript, qt6-qpa-plugins")
# Qt's own dialogs speak Slovak where its translations are installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)
