# The Debian package: `cpack -G DEB` in a build folder (scripts/package-check.sh builds and checks
# it). It holds what `cmake --install` installs; its dependencies are computed from the programs'
# shared libraries by dpkg-shlibdeps (Debian's dpkg-dev), and its version is the project's.
set(PACHISLOT_PACKAGE_MAINTAINER
    "The pachislot simulator developers <developers@pachislot.invalid>"
    CACHE STRING "Maintainer field of the Debian package: a name and an e-mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pachislot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The pachislot simulator developers")
set(CPACK_PACKAGE_CONTACT "${PACHISLOT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese medal slot machine (pachislot) simulator")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop simulator of one pachislot machine: six settings, Big and Reg\n"
    "bonuses with their JAC games, and a small-role counter that switches the\n"
    "machine between a low and a high state. The player buys medals, plays by\n"
    "the machine's buttons or by auto play, and a record window lists every\n"
    "finished bonus.\n"
    "\n"
    "pachislot-sim, a batch simulator, plays the same game headless and reports\n"
    "the payout rate with its confidence interval, the bonus rates and the role\n"
    "frequencies.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # pachislot_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACHISLOT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt SQL's SQLite driver is a plugin that the program loads at run time, which dpkg-shlibdeps
# cannot see: the kept days need it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6sql6-sqlite)
# The windows' captions are set in Noto Sans CJK JP; without a Japanese font they show boxes. The
# toolkit's dialogs take their Japanese words from Qt's translations; without them they speak
# English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n")

include(CPack)
