# The Debian package, made by CPack from the same install rules as `cmake --install`, so a
# package and an install by hand cannot differ (./build.sh deb; see the README).
set(BULWARK_PACKAGE_MAINTAINER "The Bulwark developers <bulwark@bulwarkgame.github.io>"
    CACHE STRING "The Debian package's maintainer, a name and an address")

# Debian keeps the copyright and the changelog beside every package's files.
set(BULWARK_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)
configure_file(${PROJECT_SOURCE_DIR}/data/copyright ${BULWARK_DOC_DIR}/copyright COPYONLY)
add_custom_command(OUTPUT ${BULWARK_DOC_DIR}/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/data/changelog >${BULWARK_DOC_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog)
add_custom_target(bulwark_doc_files ALL DEPENDS ${BULWARK_DOC_DIR}/changelog.gz)
add_dependencies(bulwark_install_files bulwark_doc_files)
install(FILES ${BULWARK_DOC_DIR}/copyright ${BULWARK_DOC_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bulwark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BULWARK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade game: raise the shield, send the bullets back")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Your character runs along an endless track holding an energy shield;
robots on both sides fire homing bullets. Raise the shield, turn it toward
the bullets and they fly back and destroy the robots that fired them. Each
stage ends with a boss; coins buy shield capacity, recharge speed and
barrier time.

Plays with the mouse, the keyboard alone or a game controller.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Depends: computed from the program's libraries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the program opens at run time rather than links are not seen by
# dpkg-shlibdeps, so they are declared here, each from the oldest version that has every
# function and option the game uses: SDL (2.0.22 reads the audio driver from a hint) and
# its text and sound libraries for the window, libcurl (CURLOPT_PROTOCOLS_STR came in 7.85)
# for the services; CPack adds these to what it computes. The clip player's libmpv is only recommended: the game plays without it,
# showing no clips. Text is set in DejaVu Sans, or in another installed font when it is
# missing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= 2.0.22), libsdl2-ttf-2.0-0 (>= 2.0.15), libsdl2-mixer-2.0-0 (>= 2.6.0), libcurl4 (>= 7.85.0)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libmpv2, fonts-dejavu-core")
include(CPack)
