#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Pagora needs.
# Idempotent: when everything is present it only checks and returns within a second.
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build ccache pkg-config git python3
  clang libclang-rt-14-dev
  # test and benchmark frameworks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # libraries of the core
  libpng-dev libjpeg-dev libgif-dev zlib1g-dev libcurl4-openssl-dev libexpat1-dev
  # Qt 6 for the platform layer, the viewer and the word processor
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools libgl-dev
  # Qt's own texts (key names such as "Strg", standard buttons, its dialogs) in the
  # interface's languages: qtbase_xx.qm
  qt6-translations-l10n
  # SVG icons (the program's bundled tool-bar icons are SVG)
  qt6-svg-dev
  # the text engine's shaped clusters, which the Qt canvas measures with, and its shaper
  qt6-base-private-dev libharfbuzz-dev
  # fonts the layout relies on (metric-compatible Arial, Times New Roman, Courier New)
  fonts-liberation fonts-liberation2 fonts-dejavu-core fonts-urw-base35 fontconfig
  # Chinese, Japanese and Korean text (small, one face)
  fonts-wqy-microhei
  # one small face per script that the faces above lack (DejaVu Sans covers Arabic and
  # Hebrew): Thai, Devanagari, conjoining Hangul jamo, and colour emoji
  fonts-tlwg-garuda-ttf fonts-lohit-deva fonts-alee fonts-noto-color-emoji
  # end-to-end tests in a real window, some under a window manager and with other keyboard
  # layouts
  xvfb xauth xdotool xclip x11-utils x11-apps x11-xserver-utils openbox x11-xkb-utils xkb-data
  # checks of the desktop files: the launcher entry, the document type and how it is detected
  desktop-file-utils shared-mime-info libglib2.0-bin libxml2-utils
  # checks of the manual pages: groff's warnings, and man rendering them
  man-db groff-base
  # printing (Qt's print support comes with qt6-base-dev; libcups tells whether a queue
  # refused a job): poppler's tools check the PDF files (pdftotext, pdfinfo, pdftoppm;
  # pdftocairo converts for PostScript queues), and the print test runs a CUPS spooler of
  # its own with a PDF printer queue
  libcups2-dev poppler-utils cups cups-client printer-driver-cups-pdf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
