# The .deb: `cpack -G DEB` in the build directory. Its dependencies are read
# off the installed binary by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME quindora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quindora")
set(QUINDORA_MAINTAINER "Quindora maintainers <maintainers@quindora.invalid>"
    CACHE STRING "Maintainer line of the .deb")
set(CPACK_PACKAGE_CONTACT "${QUINDORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUINDORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmed course on reflex behaviour (in Portuguese)")
# Lines as dpkg shows them: CPack indents each one.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quindora takes one learner through a fixed course of 76 short frames, in"
  "Portuguese, on reflex behaviour: stimulus, response, eliciting, latency,"
  "threshold, magnitude and intensity. Each frame is a short text of one to"
  "three sentences with one to three blanks; the learner types the word for"
  "the first blank and is told at once whether it is right. It runs full"
  "screen or in a window of its own, and stores nothing.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
