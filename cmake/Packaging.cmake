# `make deb`: a Debian package of what `cmake --install` installs. The shared
# libraries' packages come from dpkg-shlibdeps; Qt's platform plugins are
# loaded at run time, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvalen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvalen developers <orvalen@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "distance and azimuths between two Maidenhead locators")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Orvalen is a small desktop tool for a radio amateur's station, fixed or mobile. "
       "From the station's Maidenhead (QRA) locator and a correspondent's it shows both "
       "positions, the great-circle distance and the true, reverse and vehicle-relative "
       "azimuths; it follows a GPS receiver, turns a needle over a compass picture and "
       "drives an antenna rotator. orvalen-cli gives the same arithmetic to scripts.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, gpsd, hamradio-files")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libhamlib-utils")
# Licence: GPL-3.0-or-later; Debian's copyright file is installed from LICENSE.
include(CPack)
