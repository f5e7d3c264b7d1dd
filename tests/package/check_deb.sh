#!/usr/bin/env bash
# Builds the Debian package from a configured, built tree and checks it the
# way a user meets it: lintian and the desktop validators on its contents,
# then a round trip: install it with dpkg into a scratch root of its own
# (the system's packages, and a Kelvarin installed there, are left alone),
# start the viewer from that desktop file through PATH on a private Xvfb and
# see its first frame, run both tools, purge it and check that nothing of it
# is left. The package's dependencies must be installed on this machine
# (scripts/install-deps.sh); apt only simulates. Every failure ends the run
# with a message.
#   tests/package/check_deb.sh BUILD_DIR
set -euo pipefail

build=$(realpath "${1:?usage: $0 BUILD_DIR}")

fail() {
  echo "check_deb: FAILED: $*" >&2
  exit 1
}
step() { echo "check_deb: $*"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-check-deb.XXXXXX")
# What the tools it runs leave in the temporary folder (lintian does) goes too.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
xvfb_pid=
viewer_pid=
cleanup() {
  [[ -n $viewer_pid ]] && kill "$viewer_pid" 2>/dev/null && wait "$viewer_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The screen or a snapshot: the colour of one pixel, and how many pixels in a
# band of rows are nearly black.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | awk -F'[(),]' 'NR == 2 { print $3 "," $4 "," $5 }'; }
black_in_rows() {
  local width
  width=$(identify -format %w "$1")
  convert "$1" -crop "${width}x$(($3 - $2))+0+$2" +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 < 30 && $4 < 30 && $5 < 30 { n++ } END { print n + 0 }'
}
# The room's left and right walls low in the view, where no molecule reaches,
# and the name printed across the upper part.
shows_room() {
  local png=$1 min_label=$2 w h
  w=$(identify -format %w "$png") h=$(identify -format %h "$png")
  [[ $(pixel "$png" $((w / 4)) $((h * 7 / 10))) == 24,41,106 ]] &&
    [[ $(pixel "$png" $((w * 3 / 4)) $((h * 7 / 10))) == 129,29,55 ]] &&
    (($(black_in_rows "$png" $((h / 8)) $((h / 4))) >= min_label))
}

step "building the package"
rm -f "$build"/kelvarin_*.deb
# cpack -G DEB under a umask, with SOURCE_DATE_EPOCH unset or as given.
cpack_deb() {
  (umask "$1" && cd "$build" && if (($# > 1)); then export SOURCE_DATE_EPOCH=$2; else unset SOURCE_DATE_EPOCH; fi &&
    cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB (umask $1)"; }
}
cpack_deb 0022
debs=("$build"/kelvarin_*_amd64.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one kelvarin_VERSION_amd64.deb in $build"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
# Built again from the same tree, under another umask, or with
# SOURCE_DATE_EPOCH set but empty, the package is the same to the byte.
mv "$deb" "$work/first.deb"
cpack_deb 0002
cmp "$work/first.deb" "$deb" || fail "package builds under umask 0022 and 0002 differ"
cpack_deb 0022 ""
cmp "$work/first.deb" "$deb" || fail "package builds with SOURCE_DATE_EPOCH unset and empty differ"
[[ $(basename "$deb") == "kelvarin_${version}_amd64.deb" ]] || fail "package file name $(basename "$deb")"

step "control fields"
for field in Package Version Architecture Maintainer Section Priority Installed-Size Depends Description; do
  [[ -n $(dpkg-deb -f "$deb" "$field") ]] || fail "control field $field is missing"
done
[[ $(dpkg-deb -f "$deb" Section) == science && $(dpkg-deb -f "$deb" Priority) == optional ]] ||
  fail "section or priority"
depends=$(dpkg-deb -f "$deb" Depends)
depended_on=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*//; s/ //g')
for needed in fonts-liberation2 libc6 libqt6gui6 libpng16-16 libglx0; do
  grep -qxF "$needed" <<<"$depended_on" || fail "Depends lacks $needed: $depends"
done
# libglx0 brings Mesa's drivers; the Wayland plugin is for Wayland sessions only.
for not_needed in libgl1-mesa-dri qt6-wayland; do
  ! grep -qxF "$not_needed" <<<"$depended_on" || fail "Depends holds $not_needed: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == qt6-wayland ]] || fail "Recommends is not qt6-wayland"

step "lintian"
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt"; fail "lintian reports errors or warnings"; }
cat "$work/lintian.txt"
# Built with the distribution's hardening, and stripped as dh_strip strips.
if grep -E 'hardening-|binary-has-unneeded-section' "$work/lintian.txt"; then
  fail "lintian finds hardening or stripping missing"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share

step "changelog, desktop file and metainfo"
zcat "$share/doc/kelvarin/changelog.gz" | head -n 1 | grep -q "^kelvarin ($version) " ||
  fail "the changelog's top entry is not version $version"
desktop-file-validate "$share/applications/kelvarin.desktop" || fail "desktop-file-validate"
metainfo=("$share"/metainfo/*.metainfo.xml)
[[ ${#metainfo[@]} -eq 1 && -f ${metainfo[0]} ]] || fail "expected one metainfo file"
appstreamcli validate --pedantic --no-net "${metainfo[0]}" || fail "appstreamcli validate --pedantic"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")
[[ -f $share/applications/$launchable ]] || fail "metainfo launches '$launchable', which the package lacks"
# Kelvarin has no host of its own: the metainfo names none, a screenshot's neither.
! grep -nE 'https?://|<screenshot' "${metainfo[0]}" || fail "metainfo names an address of a host"

step "maintainer"
# A reserved .invalid address until Kelvarin has one, and nobody's commit identity.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer == *@*.invalid\> ]] || fail "Maintainer '$maintainer' is not an address under .invalid"
zgrep -qF "$maintainer" "$share/doc/kelvarin/changelog.gz" || fail "the changelog's maintainer is not '$maintainer'"
grep -qxF "Upstream-Contact: $maintainer" "$share/doc/kelvarin/copyright" || fail "copyright's contact is not '$maintainer'"
source_tree=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
if identities=$(git -C "$source_tree" log --format='%ae%n%ce' 2>/dev/null | sort -u | grep .); then
  while read -r identity; do
    holding=$( (grep -rlF "$identity" "$root"; find "$root" -name '*.gz' -exec zgrep -lF "$identity" {} +
      dpkg-deb -f "$deb" | grep -qF "$identity" && echo control) || true)
    [[ -z $holding ]] || fail "the package holds the commit identity $identity: $holding"
  done <<<"$identities"
fi

step "icons"
hicolor=$share/icons/hicolor
svg=$hicolor/scalable/apps/kelvarin.svg
[[ -f $svg ]] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256; do
  png=$hicolor/${size}x${size}/apps/kelvarin.png
  [[ -f $png ]] || fail "no ${size}x${size} icon"
  [[ $(identify -format %wx%h "$png") == "${size}x${size}" ]] || fail "$png is not ${size}x${size}"
  # 16 px is drawn for its size rather than scaled: the white atoms in the upper
  # corners keep a dark ring on a white panel.
  if ((size == 16)); then
    for corner in 0 10; do
      dark=$(convert -size 16x16 xc:white "$png" -composite -crop "6x6+$corner+0" +repage \
        -colorspace gray -depth 8 txt:- | awk -F'[(),]' 'NR > 1 && $3 < 110 { n++ } END { print n + 0 }')
      ((dark >= 8)) || fail "16x16 icon: the white atom at x $corner shows $dark dark pixels on white"
    done
    continue
  fi
  # Every other size is the same design as the SVG: only edges and shading steps differ.
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/svg.png"
  rmse=$(compare -metric RMSE "$png" "$work/svg.png" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/') || true
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.05) }' || fail "${size}x${size} icon differs from the SVG (RMSE $rmse)"
done
cp -r "$hicolor" "$work/hicolor"
gtk-update-icon-cache --force --ignore-theme-index --quiet "$work/hicolor" || fail "gtk-update-icon-cache"

step "manual pages"
snapshot_help=$("$root/usr/bin/kelvarin-snapshot" --help)
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  page=$share/man/man1/$name.1.gz
  [[ -f $page ]] || fail "no manual page for $name"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man reports for $name: $warnings"
done
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$share/man/man1/$name.1.gz" >"$work/$name.txt"
  # Every variable the program reads, and every exit status each of them has.
  for variable in $(strings "$program" | grep -o 'KELVARIN_[A-Z_]*' | sort -u); do
    grep -q "^ *$variable\$" "$work/$name.txt" || fail "man $name does not explain $variable"
  done
  statuses=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$work/$name.txt" | grep -Eo '^ {7}[0-9]+ ' | tr -d ' ' | tr '\n' ' ')
  [[ $statuses == "0 1 2 " ]] || fail "man $name gives exit statuses '$statuses', not 0, 1 and 2"
done
# Every element symbol kelvarin-xyz writes is named where the page lists them.
for symbol in $("$root/usr/bin/kelvarin-xyz" | awk 'NF == 4 { print $1 }' | sort -u); do
  grep -Eq "element symbol \(([A-Za-z]+, )*([A-Za-z]+ or )?$symbol[ ,)]" "$work/kelvarin-xyz.txt" ||
    fail "man kelvarin-xyz does not name the symbol $symbol"
done
mv "$work/kelvarin-snapshot.txt" "$work/snapshot.txt"
grep -o -- '--[a-z]*' <<<"$snapshot_help" | sort -u >"$work/snapshot-options"
while read -r option; do
  grep -q -- "^ *$option" "$work/snapshot.txt" || fail "man kelvarin-snapshot does not explain $option"
  # Examples are indented deeper than the synopsis, which names every option too.
  grep -Eq -- "^ {10,}kelvarin-snapshot .*$option( |$)" "$work/snapshot.txt" ||
    fail "man kelvarin-snapshot has no example with $option"
done <"$work/snapshot-options"

step "installing with dpkg into a scratch root"
# Everything it needs is on this machine already: apt would add nothing.
missing=$(apt-get -s install "$deb" | awk '$1 == "Inst" && $2 != "kelvarin" { print $2 }' | tr '\n' ' ')
[[ -z $missing ]] || fail "the package needs ${missing}which are not installed (scripts/install-deps.sh)"
# A root of its own with an empty dpkg database: its dependencies are the
# system's, outside it, so dpkg is told not to look for them there.
sysroot=$work/sysroot
mkdir -p "$sysroot/var/lib/dpkg/info" "$sysroot/var/lib/dpkg/updates" "$sysroot/var/lib/dpkg/triggers"
: >"$sysroot/var/lib/dpkg/status"
: >"$sysroot/var/lib/dpkg/available"
# Its log stays there too: dpkg.cfg names the system's log with no root.
in_sysroot() { dpkg --root="$sysroot" --log="$work/dpkg-actions.log" --force-not-root --force-depends "$@"; }
in_sysroot -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i $deb"; }
in_sysroot -s kelvarin 2>/dev/null | grep -q '^Status: install ok installed' || fail "dpkg does not list kelvarin"
export PATH=$sysroot/usr/bin:$PATH XDG_DATA_DIRS=$sysroot/usr/share:/usr/share
export MANPATH=$sysroot/usr/share/man
hash -r
for program in kelvarin kelvarin-snapshot kelvarin-xyz; do
  [[ $(command -v "$program") == $sysroot/usr/bin/$program ]] ||
    fail "$program on PATH is '$(command -v "$program")', not $sysroot/usr/bin/$program"
done
[[ $(man -w kelvarin-snapshot) == $sysroot/usr/share/man/man1/kelvarin-snapshot.1.gz ]] || fail "man -w kelvarin-snapshot"
desktop_file=$sysroot/usr/share/applications/kelvarin.desktop

step "bash completion"
completion=$(bash -c '
  source /usr/share/bash-completion/bash_completion
  _completion_loader kelvarin-snapshot
  registered=$(complete -p kelvarin-snapshot) || exit 1
  function=$(sed -n "s/.* -F \([^ ]*\) .*/\1/p" <<<"$registered")
  # The line as typed, then its words as bash splits them ("=" is a word).
  complete_line() {
    COMP_LINE=$1 COMP_POINT=${#1} COMPREPLY=()
    shift
    COMP_WORDS=("$@") COMP_CWORD=$(($# - 1))
    "$function" kelvarin-snapshot "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    echo "${COMPREPLY[*]}"
  }
  complete_line "kelvarin-snapshot --mol" kelvarin-snapshot --mol
  complete_line "kelvarin-snapshot out.png --molecule 1" kelvarin-snapshot out.png --molecule 1
  complete_line "kelvarin-snapshot out.png --molecule=1" kelvarin-snapshot out.png --molecule = 1') ||
  fail "bash-completion does not load kelvarin-snapshot's completion"
[[ $completion == $'--molecule\n1 10 11 12 13\n1 10 11 12 13' ]] || fail "completion gave: $completion"

step "the viewer from the desktop file, under a private Xvfb"
exec_line=$(sed -n 's/^Exec=//p' "$desktop_file")
[[ -n $exec_line ]] || fail "the installed desktop file has no Exec line"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
mkdir -m 700 "$work/runtime"
DISPLAY=:$(cat "$work/display")
export DISPLAY XDG_RUNTIME_DIR=$work/runtime
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
# shellcheck disable=SC2086 # the Exec line is split into words, as a launcher does
$exec_line >"$work/viewer.log" 2>&1 &
viewer_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kelvarin$' | head -n 1) || true
[[ -n $window ]] || { cat "$work/viewer.log"; fail "the viewer showed no window"; }
# Docks and task bars match the window to its menu entry by the class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
xprop -id "$window" WM_CLASS | grep -qF "\"$wm_class\"" ||
  fail "window class $(xprop -id "$window" WM_CLASS) is not the desktop file's StartupWMClass '$wm_class'"
seen=
for _ in $(seq 120); do
  if import -window "$window" "$work/screen.png" 2>/dev/null && shows_room "$work/screen.png" 1000; then
    seen=1
    break
  fi
  kill -0 "$viewer_pid" 2>/dev/null || { cat "$work/viewer.log"; fail "the viewer ended early"; }
  sleep 0.5
done
[[ -n $seen ]] || fail "the viewer's window never showed the room and the molecule's name"
kill "$viewer_pid"
wait "$viewer_pid" 2>/dev/null || true
viewer_pid=

step "kelvarin-xyz | head"
set +o pipefail
kelvarin-xyz | head >"$work/xyz.txt"
status=("${PIPESTATUS[@]}")
set -o pipefail
# head may close the pipe before the writer is done: SIGPIPE (141) is the normal end then.
[[ ${status[0]} -eq 0 || ${status[0]} -eq 141 ]] || fail "kelvarin-xyz exited with ${status[0]}"
[[ $(wc -l <"$work/xyz.txt") -eq 10 ]] || fail "kelvarin-xyz | head gave $(wc -l <"$work/xyz.txt") lines"
sed -n 1p "$work/xyz.txt" | grep -Eq '^[0-9]+$' || fail "XYZ block does not start with an atom count"
if sed -n '3,10p' "$work/xyz.txt" | grep -Evq '^[A-Z][a-z]? -?[0-9.e+-]+ -?[0-9.e+-]+ -?[0-9.e+-]+$'; then
  fail "XYZ atom lines are malformed: $(cat "$work/xyz.txt")"
fi

step "kelvarin-snapshot"
kelvarin-snapshot "$work/snapshot.png" --molecule 0 || fail "kelvarin-snapshot exited with $?"
[[ $(identify -format %wx%h "$work/snapshot.png") == 525x530 ]] || fail "snapshot is not 525x530"
shows_room "$work/snapshot.png" 1000 || fail "the snapshot does not show the room and the molecule's name"
if kelvarin-snapshot >/dev/null 2>&1; then fail "kelvarin-snapshot without an output file succeeded"; fi

step "purging with dpkg"
in_sysroot --purge kelvarin >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge kelvarin"; }
if in_sysroot -s kelvarin 2>/dev/null | grep -q '^Status: .* installed'; then
  fail "dpkg still lists kelvarin"
fi
left=$(cd "$sysroot" && find . -mindepth 1 -path ./var/lib/dpkg -prune -o -print | grep -vxE '\./var|\./var/lib' || true)
[[ -z $left ]] || fail "left behind in the scratch root: $(tr '\n' ' ' <<<"$left")"
hash -r
if [[ $(command -v kelvarin) == $sysroot/* ]]; then fail "kelvarin is still on PATH: $(command -v kelvarin)"; fi

step "passed: $(basename "$deb"), $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
step "Depends: $depends"
