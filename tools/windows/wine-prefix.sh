#!/usr/bin/env bash
# Makes a 64-bit wine prefix for trying the Windows build: a Chinese
# Windows (locale zh-CN, code page 936) whose usual Chinese fonts (宋体,
# 微软雅黑) resolve to Debian's, and whose dialogs and window titles show
# Chinese. Nothing of it lies outside the prefix: no menu entries, no links
# into the real home, no Mono or Gecko download.
#   bash tools/windows/wine-prefix.sh DIR
# Prints the prefix's path and nothing else; a prefix already complete for
# this wine is reused as it is. Run programs in it with tools/windows/wine-run.sh.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/debian-packages.sh"
source "$here/wine-run.sh"
[[ $# -eq 1 ]] || { echo "用法：bash tools/windows/wine-prefix.sh 文件夹" >&2; exit 2; }

uming=/usr/share/fonts/truetype/arphic/uming.ttc
microhei=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

install_missing wine wine64 locales fonts-arphic-uming fonts-wqy-microhei python3

mkdir -p "$1"
prefix=$(realpath -e "$1")
marker="$prefix/.chengzhang-prefix"
# A prefix is complete for one wine and one way of making it.
complete="wine $(dpkg-query -W -f='${Version}' wine64), $(cat "${BASH_SOURCE[0]}" "$here/wine-run.sh" | sha256sum | cut -c1-16)"
if [[ -f $marker && $(<"$marker") == "$complete" ]]; then
    echo "$prefix"
    exit 0
fi
if [[ -f $marker ]]; then
    # Made by another wine or an older script: made anew.
    find "$prefix" -mindepth 1 -delete
elif [[ -n $(ls -A "$prefix") && ! -f $prefix/system.reg ]]; then
    echo "“$prefix”既不是空文件夹也不是 wine 前缀，不用它" >&2
    exit 1
fi

log="$prefix/make-prefix.log"
: >"$log"
fail() {
    echo "$1（wine 的输出在 $log）" >&2
    exit 1
}

mkdir -p "$prefix/locale"
localedef -i zh_CN -f UTF-8 "$prefix/locale/zh_CN.UTF-8" >>"$log" 2>&1 ||
    fail "无法编译 zh_CN.UTF-8 区域设置"

wine_run "$prefix" wineboot -i >>"$log" 2>&1 || fail "wineboot 没能建好 wine 前缀"
wine_wait "$prefix"
profile=$(find "$prefix/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public)
links=$(find "$profile" -maxdepth 1 -type l)
[[ -z $links ]] || fail "wine 把用户文件夹链接到了前缀之外：$links"

fonts="$prefix/drive_c/windows/Fonts"
cp "$uming" "$microhei" "$fonts/"

# Windows' Chinese font names resolve to the copied fonts: FontSubstitutes
# for programs that ask by name, wine's replacements so that the names are
# also listed among the installed fonts (Qt looks there), and FontLink so that
# the fonts of dialogs and window titles fall back to Chinese glyphs.
/usr/bin/python3 - "$prefix/fonts.reg" <<'EOF'
import sys
song, hei = 'AR PL UMing CN', 'WenQuanYi Micro Hei'
nt = r'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion'
names = {'宋体': song, 'SimSun': song, '新宋体': song, 'NSimSun': song,
         '微软雅黑': hei, 'Microsoft YaHei': hei, 'Microsoft YaHei UI': hei}
link = ['wqy-microhei.ttc,' + hei, 'uming.ttc,' + song]

def text(value):
    return '"' + value.replace('\\', '\\\\').replace('"', '\\"') + '"'

def multi(values):
    data = ''.join(v + '\0' for v in values).encode('utf-16-le') + b'\0\0'
    return 'hex(7):' + ','.join(f'{b:02x}' for b in data)

lines = ['Windows Registry Editor Version 5.00', '',
         f'[{nt}\\Fonts]',
         text('AR PL UMing CN & AR PL UMing HK & AR PL UMing TW & AR PL UMing TW MBE (TrueType)') + '=' + text('uming.ttc'),
         text('WenQuanYi Micro Hei & WenQuanYi Micro Hei Mono (TrueType)') + '=' + text('wqy-microhei.ttc'),
         '', f'[{nt}\\FontSubstitutes]']
lines += [text(k) + '=' + text(v) for k, v in names.items()]
lines += ['', r'[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]']
lines += [text(k) + '=' + text(v) for k, v in names.items()]
lines += ['', f'[{nt}\\FontLink\\SystemLink]']
lines += [text(ui) + '=' + multi(link) for ui in ('Tahoma', 'Segoe UI', 'MS Shell Dlg', 'MS Shell Dlg 2')]
with open(sys.argv[1], 'w', encoding='utf-16', newline='\r\n') as f:
    f.write('\n'.join(lines) + '\n\n')
EOF
wine_run "$prefix" regedit /S "Z:${prefix//\//\\}\\fonts.reg" >>"$log" 2>&1 ||
    fail "wine 的 regedit 没能写入字体设置"
wine_wait "$prefix"

echo "$complete" >"$marker"
echo "$prefix"
