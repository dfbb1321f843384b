# The Debian package: `cpack -G DEB` in a build configured for /usr
# (tools/package.sh). Its dependencies are computed from the binaries, the
# program's and its chart module's, plus what is loaded at run time where no
# linker sees it: Qt's platform plugins, its Chinese texts (for the chart's
# save dialog) and the Song-style CJK font.
set(CPACK_PACKAGE_NAME chengzhang)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classroom reward points with a lucky-star draw and a growth chart")
set(CPACK_PACKAGE_DESCRIPTION "成长记录 is a small program a teacher runs in front of the class: a
built-in roster, a random lucky-star draw, reward points recorded per
student, a growth chart of every score, and a score file (zsm1.pkl, in
the folder it is started from) that carries the scores from one lesson to
the next.")
set(CPACK_PACKAGE_CONTACT "chengzhang maintainers <maintainers@chengzhang.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-arphic-uming")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
