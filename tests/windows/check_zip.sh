#!/usr/bin/env bash
# Builds the Windows zip of a configured cross build and checks that it is
# reproducible: built again with the program linked anew, under another
# umask and time zone and with SOURCE_DATE_EPOCH set but empty, the program
# and the zip are the same to the byte; the zip's entries are sorted, each at
# the changelog's time and without owner fields, and its program carries the
# same time. Leaves the zip in the build for the Windows tests.
#   tests/windows/check_zip.sh WINDOWS_BUILD_DIR
set -euo pipefail

build=$(realpath "${1:?usage: $0 WINDOWS_BUILD_DIR}")
source_tree=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
fail() {
  echo "check_zip: FAILED: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package target under a umask and a time zone, SOURCE_DATE_EPOCH unset
# or as given.
package() {
  (umask "$1" && export TZ=$2 && if (($# > 2)); then export SOURCE_DATE_EPOCH=$3; else unset SOURCE_DATE_EPOCH; fi &&
    cmake --build "$build" --target package >"$work/package.log" 2>&1) || { cat "$work/package.log"; fail "package"; }
}
package 0022 UTC0
zips=("$build"/kelvarin-*-windows-x86_64.zip)
[[ ${#zips[@]} -eq 1 && -f ${zips[0]} ]] || fail "expected one kelvarin-VERSION-windows-x86_64.zip in $build"
zip=${zips[0]}
cp "$zip" "$work/first.zip"
mv "$build/app/kelvarin.exe" "$work/first.exe"
package 0002 NZST-12NZDT ""
[[ -f $build/app/kelvarin.exe ]] || fail "the package target did not link the program again"
cmp "$work/first.exe" "$build/app/kelvarin.exe" || fail "two links of the program differ"
cmp "$work/first.zip" "$zip" || fail "two builds of the zip differ"

epoch=$(dpkg-parsechangelog -l "$source_tree/packaging/debian/changelog" -STimestamp)
when=$(LC_ALL=C TZ=UTC0 date -d "@$epoch" '+%y-%b-%d %H:%M')
LC_ALL=C zipinfo "$zip" | awk '$1 ~ /^-/ { print $7, $8 }' | sort -u >"$work/times"
[[ $(cat "$work/times") == "$when" ]] || fail "entry times are $(tr '\n' ',' <"$work/times") not the changelog's $when"
zipinfo -1 "$zip" >"$work/names"
LC_ALL=C sort -c "$work/names" || fail "the entries are not sorted: $(tr '\n' ' ' <"$work/names")"
if LC_ALL=C zipinfo -v "$zip" | grep -E 'length of extra field: +[1-9]'; then
  fail "entries carry extra fields (owners, times)"
fi
(cd "$work" && cmake -E tar xf "$zip")
stamp=$(LC_ALL=C TZ=UTC0 x86_64-w64-mingw32-objdump -p "$work"/kelvarin-*/kelvarin.exe | sed -n 's/^Time\/Date\t*//p')
[[ $stamp == "$(LC_ALL=C TZ=UTC0 date -d "@$epoch" '+%a %b %e %H:%M:%S %Y')" ]] ||
  fail "kelvarin.exe's time stamp is '$stamp', not the changelog's"
echo "check_zip: passed: $(basename "$zip"), $(stat -c %s "$zip") bytes, sha256 $(sha256sum "$zip" | cut -d' ' -f1)"
