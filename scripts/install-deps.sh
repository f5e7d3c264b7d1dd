#!/usr/bin/env bash
# Installs every Debian package that building Kelvarin and running all of its
# tests need. Safe to run again: apt-get skips what is already there.
#   --generators  also the packages the asset and geometry generators need
#   --desktops    also the window managers and KDE's compositor that the
#                 viewer is tried on by hand (the tests need none of them)
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglx-dev libx11-dev
  libxcb1-dev libxcb-icccm4-dev libwayland-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 libpng-dev
  qt6-base-dev libqt6opengl6-dev qt6-wayland
  binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64 icoutils libxml2-utils
  xvfb xdotool x11-utils imagemagick weston mutter openbox wmctrl
  dbus-daemon at-spi2-core python3-pyatspi
  file lintian appstream desktop-file-utils gtk-update-icon-cache librsvg2-bin man-db bash-completion
  wine wine64
  clang libclang-rt-14-dev llvm
)
for option in "$@"; do
  case "$option" in
  --generators) packages+=(python3-rdkit python3-pil python3-numpy python3-scipy) ;;
  --desktops) packages+=(kwin-wayland kwin-style-breeze xfwm4 icewm metacity) ;;
  *) echo "install-deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
