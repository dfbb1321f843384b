#!/usr/bin/env bash
# Makes the two Windows downloads of a staged build (the folder holding
# 成长记录.exe, chengzhang-classes.exe and everything they load):
#   OUTDIR/chengzhang-setup-VERSION.exe     the installer (tools/windows/installer.nsi)
#   OUTDIR/chengzhang-portable-VERSION.zip  one folder 成长记录/ holding the stage and an
#                                           empty 分数/, where the program then keeps its
#                                           scores and classes (it runs portable when 分数
#                                           stands beside 成长记录.exe)
#   bash tools/windows/package.sh STAGE OUTDIR VERSION
# Prints each path and its size; makensis's messages go to standard error.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
usage="用法：bash tools/windows/package.sh 程序文件夹 输出文件夹 版本号"
[[ $# -eq 3 ]] || { echo "$usage" >&2; exit 2; }
stage=$(realpath -e -- "$1" 2>/dev/null) || { echo "程序文件夹“$1”不存在" >&2; exit 2; }
outdir=$2 version=$3
for exe in 成长记录.exe chengzhang-classes.exe; do
    [[ -f $stage/$exe ]] || { echo "程序文件夹“$stage”里没有 $exe" >&2; exit 2; }
done
[[ $version =~ ^[0-9A-Za-z][0-9A-Za-z.+~-]*$ ]] ||
    { echo "版本号“$version”只能用字母、数字和 . + ~ -，例如 1.2.0" >&2; exit 2; }

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
missing=()
for p in nsis python3; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

mkdir -p "$outdir"
outdir=$(realpath -e "$outdir")
setup="$outdir/chengzhang-setup-$version.exe"
portable="$outdir/chengzhang-portable-$version.zip"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The uninstaller's list of what it removes: each file, then each folder
# deepest first (a folder goes only once empty).
/usr/bin/python3 - "$stage" "$work/files.nsh" <<'EOF'
import os, sys
stage, out = sys.argv[1:]
def nsis(relative):
    if '"' in relative:
        sys.exit(f"a file name with a double quote cannot be installed: {relative}")
    return '"$INSTDIR\\' + relative.replace('/', '\\').replace('$', '$$') + '"'
files, folders = [], []
for root, dirs, names in os.walk(stage):
    dirs.sort()
    relative_root = os.path.relpath(root, stage)
    if relative_root != '.':
        folders.append(relative_root)
    files += [os.path.normpath(os.path.join(relative_root, n)) for n in sorted(names)]
with open(out, 'w', encoding='utf-8') as f:
    f.writelines(f'Delete {nsis(p)}\n' for p in files)
    f.writelines(f'RMDir {nsis(p)}\n' for p in sorted(folders, key=lambda p: -p.count('/')))
EOF

makensis -V2 -INPUTCHARSET UTF8 -DSTAGE="$stage" -DOUTFILE="$setup" -DVERSION="$version" \
    -DFILE_LIST="$work/files.nsh" "$here/installer.nsi" >&2

# Python marks each name that is not plain ASCII as UTF-8 in the zip, so
# Explorer shows the Chinese names as they are.
rm -f "$portable"
/usr/bin/python3 - "$stage" "$portable.part" <<'EOF'
import os, sys, time, zipfile
stage, out = sys.argv[1:]
top = '成长记录'
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.write(stage, top + '/')
    for root, dirs, names in os.walk(stage):
        dirs.sort()
        for name in dirs + sorted(names):
            path = os.path.join(root, name)
            z.write(path, top + '/' + os.path.relpath(path, stage))
    scores = zipfile.ZipInfo(top + '/分数/', time.localtime()[:6])
    scores.external_attr = (0o40755 << 16) | 0x10
    z.writestr(scores, b"")
EOF
mv "$portable.part" "$portable"

for f in "$setup" "$portable"; do
    printf '%s\t%s\n' "$f" "$(numfmt --to=iec --suffix=B "$(stat -c %s "$f")")"
done
