#!/usr/bin/env bash
# Makes a Wine prefix in which Mikazuki looks as it does on a Japanese desktop:
# every program runs inside one shell desktop (taskbar, notification area), 1024
# x 768 unless asked otherwise, the program's face name is served by the IPA
# P Gothic font, and Wine's own interface shows Japanese in any locale.
#
#   make_prefix.sh [--fresh] [--arch win32|win64] [--dpi N] [--desktop WxH] PREFIX
#                  [URL_HANDLER_EXE [DEBUGGER_EXE]]
#
# --fresh           remove PREFIX first (the tests' throwaway prefix).
# --arch            win32 (the default): 32-bit Windows. win64: 64-bit Windows,
#                   where 32-bit programs such as Mikazuki run under WoW64.
# --dpi             the screen's dpi (the user's LogPixels); without it Wine's 96.
# --desktop         the shell desktop's size, 1024x768 unless given (desktop.sh
#                   must be started with the same).
# URL_HANDLER_EXE   a Windows program (Unix path) that the shell starts, with the
#                   address as its argument, whenever an http or https address is
#                   opened; without it the prefix keeps Wine's own browser.
# DEBUGGER_EXE      a Windows program (Unix path) that the system starts, as
#                   "DEBUGGER_EXE PID EVENT" and without asking (AeDebug, Auto 1),
#                   for a program whose crash its own filter hands on; without it
#                   the prefix keeps Wine's debugger.
# Used by the tests' wine_prefix fixture and by scripts/run.sh.
set -euo pipefail

fresh=0
arch=win32
dpi=""
desktop=1024x768
while [ $# -gt 0 ]; do
    case "$1" in
        --fresh) fresh=1; shift ;;
        --arch) arch=${2:?--arch needs win32 or win64}; shift 2 ;;
        --dpi) dpi=${2:?--dpi needs a number}; shift 2 ;;
        --desktop) desktop=${2:?--desktop needs WIDTHxHEIGHT}; shift 2 ;;
        *) break ;;
    esac
done
case "$arch" in
    win32|win64) ;;
    *) echo "make_prefix: unknown --arch $arch" >&2; exit 1 ;;
esac
if [ -n "$dpi" ] && ! [[ "$dpi" =~ ^[1-9][0-9]*$ ]]; then
    echo "make_prefix: --dpi $dpi is not a number" >&2
    exit 1
fi
if ! [[ "$desktop" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
    echo "make_prefix: --desktop $desktop is not WIDTHxHEIGHT" >&2
    exit 1
fi
prefix=${1:?usage: make_prefix.sh [--fresh] [--arch win32|win64] [--dpi N] [--desktop WxH] PREFIX [URL_HANDLER_EXE [DEBUGGER_EXE]]}
url_handler=${2:-}
debugger=${3:-}

case "$prefix" in
    /*) ;;
    *) prefix="$PWD/$prefix" ;;
esac

export WINEPREFIX="$prefix"
source "$(dirname "$0")/wine_env.sh"
# wineboot needs no display; an inherited one that is gone would only slow it.
unset DISPLAY

if [ "$fresh" = 1 ] && [ -e "$prefix" ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
fi

start=$(date +%s)
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    # With Debian's wine64 installed a new prefix would be 64-bit: say which.
    WINEARCH=$arch wineboot -i
    # The server writes the registry files when it ends.
    wineserver -w
fi
if ! grep -qx "#arch=$arch" "$prefix/system.reg"; then
    echo "make_prefix: $prefix is not a $arch prefix ($(grep -m1 '^#arch=' "$prefix/system.reg"))" >&2
    exit 1
fi

# Wine's own fonts (Tahoma for dialogs and menus, Marlett for the caption
# buttons) are only found in the prefix's Fonts folder: without them captions
# show letters instead of buttons.
fonts="$prefix/drive_c/windows/Fonts"
for dir in /usr/share/wine/fonts /usr/lib/wine/fonts; do
    if [ -d "$dir" ]; then
        mkdir -p "$fonts"
        cp -n "$dir"/*.ttf "$fonts"/ 2>/dev/null || true
        break
    fi
done
# Wine links Tahoma to a Japanese font (SystemLink) by its regular face only:
# with Wine's separate bold face, captions and the taskbar's buttons show boxes
# for a Japanese title unless the locale's code page is Japanese. Without it the
# bold is drawn from the regular face, and takes its Japanese glyphs too.
rm -f "$fonts/tahomabd.ttf"

# One registry file for every setting: written as UTF-16 so the Japanese face
# name reaches the registry intact whatever the locale of this shell is.
regfile="$prefix/mikazuki-settings.reg"
win_path() {
    # Z: is the prefix's drive for the Unix root.
    printf 'Z:%s' "$1" | sed 's|/|\\\\|g'
}
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="shell"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"shell"="%s"\r\n\r\n' "$desktop"
    if [ -n "$dpi" ]; then
        # The user's setting wins over the machine's default of 96; programs
        # started afterwards see it.
        printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n' "$dpi"
    fi
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"MS PGothic"="IPAPGothic"\r\n'
    # Tahoma takes its Japanese glyphs from MS UI Gothic, as on Windows: menus
    # and message boxes then show Japanese text, not boxes.
    printf '"MS UI Gothic"="IPAGothic"\r\n\r\n'
    # A program that dies of an unhandled exception starts Wine's debugger,
    # whose "Program Error" window would wait for a click: let it only write
    # its report and end the program.
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
    if [ -n "$url_handler" ]; then
        handler=$(win_path "$url_handler")
        for scheme in http https; do
            printf '[HKEY_LOCAL_MACHINE\\Software\\Classes\\%s\\shell\\open\\command]\r\n' "$scheme"
            printf '@="\\"%s\\" \\"%%1\\""\r\n\r\n' "$handler"
        done
    fi
    if [ -n "$debugger" ]; then
        # The system's debugger for a crash that a program's filter hands on,
        # in both views of the key: the 32-bit programs of a 64-bit prefix read
        # the 32-bit one.
        for view in '' 'Wow6432Node\'; do
            printf '[HKEY_LOCAL_MACHINE\\Software\\%sMicrosoft\\Windows NT\\CurrentVersion\\AeDebug]\r\n' "$view"
            printf '"Debugger"="\\"%s\\" %%ld %%ld"\r\n"Auto"="1"\r\n\r\n' "$(win_path "$debugger")"
        done
    fi
} | iconv -f UTF-8 -t UTF-16 >"$regfile"
wine regedit /S "$regfile"
# Wait until the server has written the registry to disk, so that the next
# wineserver (the desktop fixture's) starts from the finished prefix.
wineserver -w

# Show what was made, as a check that can fail: the settings must read back.
check() {
    local key=$1 value=$2 want=$3
    if ! wine reg query "$key" /v "$value" 2>/dev/null | tr -d '\r' | grep -qF "$want"; then
        echo "make_prefix: $key $value does not read back as $want" >&2
        exit 1
    fi
}
check 'HKCU\Software\Wine\Explorer' Desktop shell
check 'HKCU\Software\Wine\Explorer\Desktops' shell "$desktop"
if [ -n "$dpi" ]; then
    check 'HKCU\Control Panel\Desktop' LogPixels "$(printf '0x%x' "$dpi")"
fi
check 'HKCU\Software\Wine\Fonts\Replacements' 'MS PGothic' IPAPGothic
check 'HKCU\Software\Wine\Fonts\Replacements' 'MS UI Gothic' IPAGothic
check 'HKCU\Software\Wine\WineDbg' ShowCrashDialog 0x0
if [ -n "$url_handler" ]; then
    check 'HKLM\Software\Classes\http\shell\open\command' '' "$(basename "$url_handler")"
fi
if [ -n "$debugger" ]; then
    check 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' Debugger "$(basename "$debugger")"
    check 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' Auto 1
fi
wineserver -w
echo "make_prefix: $prefix ready in $(($(date +%s) - start)) s"
