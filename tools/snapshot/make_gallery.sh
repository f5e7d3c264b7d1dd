#!/usr/bin/env bash
# Renders the README's gallery with kelvarin-snapshot into docs/gallery/.
#   tools/snapshot/make_gallery.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
snapshot="${1:-build}/tools/snapshot/kelvarin-snapshot"
out=docs/gallery
mkdir -p "$out"

shoot() { "$snapshot" "$out/$1.png" --size 320x323 "${@:2}"; }
shoot phosphatidyl-ethanolamine --molecule 0 --yaw 20 --pitch 10 --distance 40
shoot urea --molecule 2 --yaw 30 --pitch 20 --distance 12
shoot water --molecule 3 --yaw 20 --distance 9
shoot hyaluronic-acid --molecule 4 --yaw 90 --distance 55
shoot sucrose --molecule 5 --yaw 45 --pitch 30 --distance 22
shoot cholesterol --molecule 7 --yaw 90 --distance 30
shoot vitamin-c --molecule 10 --yaw 20 --pitch 15 --distance 16
shoot triglyceride --molecule 12 --yaw 80 --pitch 10 --distance 60
