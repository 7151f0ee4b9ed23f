#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as the desktop will see it: every file
# in its place, both freedesktop validators content, and the running window's class naming the
# desktop entry. Usage: install_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
id=cz.brindlemark.Brindlemark

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
icons=$prefix/share/icons/hicolor
failed=0
for file in "$prefix/bin/brindlemark" "$prefix/bin/brindlemark-text" "$desktop" "$metainfo" \
    "$icons/scalable/apps/brindlemark.svg"; do
    [ -e "$file" ] || { echo "not installed: ${file#"$prefix"/}"; failed=1; }
done
for size in 16 32 48 128 256; do
    png=$icons/${size}x$size/apps/brindlemark.png
    # A PNG's width and height are big-endian 32-bit numbers at bytes 16 and 20.
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png" 2>/dev/null || echo "- -")
    if [ "$width $height" != "$size $size" ]; then
        echo "${png#"$prefix"/}: $width x $height"
        failed=1
    fi
done
[ $failed -eq 0 ] || exit 1

desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"

# The window class the desktop matches against the entry's StartupWMClass.
expected=$(sed -n 's/^StartupWMClass=//p' "$desktop")
xvfb-run -a bash -c '
    QT_QPA_PLATFORM=xcb "$1" &
    program=$!
    trap "kill $program" EXIT
    window=
    for _ in $(seq 100); do
        window=$(xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"Brindlemark.*/\1/p")
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no window appeared"; exit 1; }
    class=$(xprop -id "$window" WM_CLASS)
    echo "$class"
    [[ $class == *", \"$2\"" ]]' _ "$prefix/bin/brindlemark" "$expected"
