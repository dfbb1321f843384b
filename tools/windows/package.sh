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
source "$here/debian-packages.sh"
usage="用法：bash tools/windows/package.sh 程序文件夹 输出文件夹 版本号"
[[ $# -eq 3 ]] || { echo "$usage" >&2; exit 2; }
stage=$(realpath -e -- "$1" 2>/dev/null) || { echo "程序文件夹“$1”不存在" >&2; exit 2; }
outdir=$2 version=$3
for exe in 成长记录.exe chengzhang-classes.exe; do
    [[ -f $stage/$exe ]] || { echo "程序文件夹“$stage”里没有 $exe" >&2; exit 2; }
done
[[ $version =~ ^[0-9A-Za-z][0-9A-Za-z.+~-]*$ ]] ||
    { echo "版本号“$version”只能用字母、数字和 . + ~ -，例如 1.2.0" >&2; exit 2; }

install_missing nsis python3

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
        sys.exit(f"文件名里有双引号，装不了：{relative}")
    return '"$INSTDIR\\' + relative.replace('/', '\\').replace('$', '$$') + '"'
files, folders = [], []
# The program keeps scores beside itself when 分数 stands there, and the
# uninstaller removes every file it installed.
if os.path.isdir(os.path.join(stage, '分数')):
    sys.exit(f"程序文件夹 {stage} 里有“分数”：装好的程序会当成绿色版，把分数存进程序文件夹")
for root, dirs, names in os.walk(stage):
    dirs.sort()
    if 'zsm1.pkl' in names:
        sys.exit(f"{root} 里有分数文件 zsm1.pkl：分数不随程序安装")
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
