# The Debian package: `cpack -G DEB` in a build configured for /usr
# (tools/package.sh). Its dependencies are computed from the binaries, the
# program's, the class window's (libzip for .xlsx), its .xls helper's
# (libfreexl) and the chart module's, plus what is loaded at run time where no
# linker sees it: Qt's platform plugins, its Chinese texts (for the chart's
# save dialog), the Song-style CJK font, and xdg-user-dirs for the launcher
# that finds the teacher's documents folder.
# A class's package is named after the class (chengzhang-3-2) and installs
# beside the default one; every build's version grows with the time of its
# configuration, so a rebuilt class package (a new student) upgrades the
# one installed before.
string(TIMESTAMP build_time "%Y%m%d.%H%M%S" UTC)
set(CPACK_PACKAGE_NAME ${CHENGZHANG_PROGRAM})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}+${build_time})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classroom reward points with a lucky-star draw and a growth chart")
if(CHENGZHANG_CLASS)
    string(APPEND CPACK_PACKAGE_DESCRIPTION_SUMMARY ", built for ${CHENGZHANG_CLASS}")
endif()
set(CPACK_PACKAGE_DESCRIPTION "成长记录 is a small program a teacher runs in front of the class: a
built-in roster, a random lucky-star draw, reward points recorded per
student, a growth chart of every score, and a score file (zsm1.pkl, in
its own folder under the teacher's documents) that carries the scores from
one lesson to the next.")
set(CPACK_PACKAGE_CONTACT "chengzhang maintainers <maintainers@chengzhang.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-arphic-uming, fonts-wqy-microhei, xdg-user-dirs")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
