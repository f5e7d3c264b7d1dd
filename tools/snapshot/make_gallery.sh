#!/usr/bin/env bash
# Draws the README's pictures with kelvarin-snapshot: docs/kelvarin.png, the
# viewer's first view at its start-up size, and the gallery in docs/gallery/.
# Run it again whenever the drawing or the molecule table changes.
#   tools/snapshot/make_gallery.sh [BUILD_DIR]          writes them
#   tools/snapshot/make_gallery.sh --check [BUILD_DIR]  fails when a committed
#                                                       picture differs from what the tool draws now
set -euo pipefail
check=
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
cd "$(dirname "$0")/../.."
snapshot=$(realpath "${1:-build}/tools/snapshot/kelvarin-snapshot")

out=docs
if [[ -n $check ]]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out/gallery"

"$snapshot" "$out/kelvarin.png"
shoot() { "$snapshot" "$out/gallery/$1.png" --size 320x323 "${@:2}"; }
shoot phosphatidyl-ethanolamine --molecule 0 --yaw 20 --pitch 10 --distance 40
shoot urea --molecule 2 --yaw 30 --pitch 20 --distance 12
shoot water --molecule 3 --yaw 20 --distance 9
shoot hyaluronic-acid --molecule 4 --yaw 90 --distance 55
shoot sucrose --molecule 5 --yaw 45 --pitch 30 --distance 22
shoot cholesterol --molecule 7 --yaw 90 --distance 30
shoot vitamin-c --molecule 10 --yaw 20 --pitch 15 --distance 16
shoot triglyceride --molecule 12 --yaw 80 --pitch 10 --distance 60
[[ -n $check ]] || exit 0

# Pixels, not bytes: the same picture may be packed differently by another libpng.
status=0
drawn=$(cd "$out" && find . -name '*.png' | sort)
committed=$(cd docs && find . -name '*.png' | sort)
if [[ $drawn != "$committed" ]]; then
  echo "make_gallery: docs/ holds other pictures than the ones drawn:" >&2
  diff <(echo "$committed") <(echo "$drawn") >&2 || true
  status=1
fi
for picture in $drawn; do
  [[ -f docs/$picture ]] || continue
  differing=$(compare -metric AE "docs/$picture" "$out/$picture" null: 2>&1) || true
  if [[ $differing != 0 ]]; then
    echo "make_gallery: docs/${picture#./} differs from what kelvarin-snapshot draws now ($differing pixels)" >&2
    status=1
  fi
done
if ((status)); then
  echo "make_gallery: run tools/snapshot/make_gallery.sh to draw them again" >&2
fi
exit $status
