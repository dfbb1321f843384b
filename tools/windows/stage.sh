#!/usr/bin/env bash
# Gathers the built Windows program and what it needs into one folder, the
# program's folder as it is installed or unpacked onto a stick:
#   成长记录.exe, chengzhang-classes.exe, lib/chengzhang/ (the modules and
#   the .xls helper), Qt's libraries and the plugins the program uses, the
#   compiler's runtime, Qt's Chinese texts, qt.conf.
#   bash tools/windows/stage.sh BUILD QT_PREFIX STAGE
set -euo pipefail
export LC_ALL=C.UTF-8
build=$1 qt=$2 stage=$3
host=x86_64-w64-mingw32
rm -rf "$stage"
mkdir -p "$stage/lib/chengzhang" "$stage/platforms" "$stage/styles" "$stage/translations"
cp "$build/成长记录.exe" "$stage/"
cp "$build/chengzhang-classes.exe" "$stage/"
cp "$build"/lib/chengzhang/*.dll "$build"/lib/chengzhang/*.exe "$stage/lib/chengzhang/"
for library in Core Gui Widgets PrintSupport; do
    cp "$qt/bin/Qt6$library.dll" "$stage/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
runtime=$($host-g++-posix -print-file-name=libstdc++-6.dll)
cp "$runtime" "$(dirname "$runtime")/libgcc_s_seh-1.dll" "/usr/$host/lib/libwinpthread-1.dll" "$stage/"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$stage/translations/"
# The installer's and the uninstaller's icon.
cp "$build/chengzhang.ico" "$stage/"
# Qt finds its plugins and texts beside the program, wherever it stands.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$stage/qt.conf"
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec $host-strip --strip-unneeded {} +
