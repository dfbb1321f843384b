#!/usr/bin/env bash
# Builds the Debian package into build-deb/ (chengzhang_<version>_<arch>.deb)
# after checking the menu entry and the AppStream file.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/tools/install-deps.sh" --package
desktop-file-validate "$here/data/org.chengzhang.Chengzhang.desktop"
appstreamcli validate --no-net "$here/data/org.chengzhang.Chengzhang.metainfo.xml"
cmake -S "$here" -B "$here/build-deb" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCHENGZHANG_TESTS=OFF -DCHENGZHANG_BENCH=OFF
cmake --build "$here/build-deb" -j "$(nproc)"
(cd "$here/build-deb" && cpack -G DEB)
