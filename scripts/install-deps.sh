#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only those missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev
    # Qt's text engine, to hand a long paragraph's text to Qt's cursors without its analysis.
    qt6-base-private-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdg-utils
    desktop-file-utils appstream x11-utils dpkg-dev
    # Metric-compatible stand-ins for Word's fonts, so lines break where they did when written:
    # Arial, Times New Roman and Courier New; Calibri; Cambria.
    fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea
    # The printing tests' own spooler: cupsd, the generic PDF printer driver, ipptool, pdfinfo.
    cups cups-client cups-filters cups-ipp-utils poppler-utils
)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
