#!/usr/bin/env bash
# Installs the Debian packages of one set, only those missing. Safe to run
# again: apt-get skips what is already there.
#   --run         building the viewer and running it (the default)
#   --test        also everything the tests need: GoogleTest, the display
#                 servers (KDE's compositor among them) and window managers,
#                 Wine, mingw-w64, clang, lintian
#   --generators  also the packages the asset and geometry generators need
#   --web         also the browser build and its tests: emscripten, and
#                 chromium with npm for the DevTools client the tests use
#   --desktops    also the window managers that the viewer is tried on by
#                 hand (the tests need none of them)
#   --list        prints the chosen set's packages instead of installing them
set -euo pipefail

run=(
  build-essential cmake pkg-config
  libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglx-dev libx11-dev
  libxcb1-dev libxcb-icccm4-dev libwayland-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 libpng-dev
  qt6-base-dev libqt6opengl6-dev qt6-wayland
  # Qt 6.4 hands out its Wayland display and surfaces only through its
  # platform native interface, whose header is in Qt's private set.
  qt6-base-private-dev
  # windres compiles the resource script on Linux too.
  binutils-mingw-w64-x86-64
)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64 icoutils libxml2-utils
  # The Windows zip is packed with Info-ZIP's zip and checked with zipinfo.
  zip unzip
  xvfb xdotool x11-utils imagemagick weston mutter openbox wmctrl
  # KDE's compositor and the frame it draws: the tests run a copy of kwin_wayland.
  kwin-wayland kwin-style-breeze
  dbus-daemon at-spi2-core python3-pyatspi
  # A real screen reader listens to the viewer: Orca over speech-dispatcher's
  # dummy output, whose debug log records what it speaks.
  orca speech-dispatcher libglib2.0-bin
  file lintian appstream desktop-file-utils gtk-update-icon-cache librsvg2-bin man-db bash-completion
  wine wine64
  # Open Babel reads kelvarin-xyz's output as another chemistry tool would.
  openbabel
  clang libclang-rt-14-dev llvm clang-format
)
generators=(python3-rdkit python3-pil python3-numpy python3-scipy)
# The browser build compiles with Debian's emscripten and is tested in its
# headless chromium; npm fetches the DevTools client the tests drive it with.
# Debian packages npm apart from nodejs, NodeSource's nodejs carries its own
# and conflicts with Debian's, so npm is added only where none is on PATH.
web=(emscripten chromium nodejs)
desktops=(xfwm4 icewm metacity)

packages=("${run[@]}")
list=false
for argument in "$@"; do
  case "$argument" in
    --run) ;;
    --test) packages+=("${test[@]}") ;;
    --generators) packages+=("${generators[@]}") ;;
    --web)
      packages+=("${web[@]}")
      command -v npm >/dev/null || packages+=(npm)
      ;;
    --desktops) packages+=("${desktops[@]}") ;;
    --list) list=true ;;
    *)
      echo "install-deps.sh: unknown argument '$argument' (--run, --test, --generators, --web, --desktops, --list)" >&2
      exit 2
      ;;
  esac
done
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# apt-get waits for dpkg's lock (DPkg::Lock::Timeout), but not for the
# package lists' lock that "apt-get update" takes, nor for the download
# folder's: while another apt holds one of those it stops at once ("Could not
# get lock"), and is started again here until the other is done, for as long
# as DPkg::Lock::Timeout allows.
lock_wait=900
apt_get() {
  local err started=$SECONDS
  err=$(mktemp)
  while :; do
    if $SUDO env LC_ALL=C apt-get -o DPkg::Lock::Timeout=$lock_wait "$@" 2>"$err"; then
      cat "$err" >&2
      rm -f "$err"
      return 0
    fi
    if ! grep -q '^E: Could not get lock' "$err" || ((SECONDS - started >= lock_wait)); then
      cat "$err" >&2
      rm -f "$err"
      return 1
    fi
    if [[ -z ${said_waiting-} ]]; then
      echo "install-deps.sh: waiting for another apt: $(head -n 1 "$err")" >&2
      said_waiting=1
    fi
    sleep 1
  done
}

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
