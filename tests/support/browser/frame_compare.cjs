// A frame the page drew against kelvarin-snapshot's of the same size and
// view, within what two rasterisers' rounding leaves apart.
'use strict';
const fs = require('fs');
const path = require('path');

// The colours of the room, the label and the background, as the program
// defines them: every other pixel is an atom's.
function sceneColours() {
  const header = fs.readFileSync(path.join(__dirname, '../../../render/scene_colours.h'), 'utf8');
  const colours = [...header.matchAll(/=\s*\{(\d+),\s*(\d+),\s*(\d+)\}/g)].map((m) => m.slice(1, 4).map(Number));
  if (colours.length < 4) throw new Error('render/scene_colours.h names no colours');
  return colours;
}

// Pure black (the label's glyphs and the background) must match exactly:
// the glyphs are the same bitmaps at the same raster position. The room's
// faces are flat colours and match but for a corner pixel. The atoms:
// SwiftShader and Mesa's llvmpipe rasterise the same triangles with their
// own precision, so the colours interpolated across a sphere's triangles
// round apart by 1 here and there, by a few levels where the shading is
// steep at a sphere's rim, and pixels on a silhouette, where two spheres cut
// each other or at the room's corners fall to either side. Measured over
// these 42 frames: at most 24 % of the atoms' pixels apart by 1, at most
// 2.6 % by more (most by 2 to 4). On llvmpipe itself at most 0.14 % are
// apart by 1 and at most 3 pixels of a frame by more (where two spheres
// meet at equal depth).
const kTolerances = {
  swiftshader: { renderer: /SwiftShader/, offByOneShare: 0.3, furtherShare: 0.04, furtherAllowance: 20 },
  llvmpipe: { renderer: /llvmpipe/, offByOneShare: 0.005, furtherShare: 0.0005, furtherAllowance: 4 },
};

function compare(web, desktop, width, height, flat, tolerance) {
  let offByOne = 0, further = 0, largest = 0, atoms = 0, blackApart = 0;
  for (let i = 0; i < width * height; ++i) {
    const w = web.subarray(i * 3, i * 3 + 3), d = desktop.subarray(i * 3, i * 3 + 3);
    const isFlat = flat.some((c) => c[0] === d[0] && c[1] === d[1] && c[2] === d[2]);
    if (!isFlat) ++atoms;
    if ((w[0] + w[1] + w[2] === 0) !== (d[0] + d[1] + d[2] === 0)) ++blackApart;
    const apart = Math.max(Math.abs(w[0] - d[0]), Math.abs(w[1] - d[1]), Math.abs(w[2] - d[2]));
    largest = Math.max(largest, apart);
    if (apart === 1) ++offByOne;
    else if (apart > 1) ++further;
  }
  const share = (n) => (atoms ? (100 * n / atoms).toFixed(2) : '0') + ' %';
  return {
    withinTolerance: blackApart === 0 && offByOne <= tolerance.offByOneShare * atoms &&
      further <= tolerance.furtherShare * atoms + tolerance.furtherAllowance,
    text: `${atoms} atom pixels; ${offByOne} apart by 1 (${share(offByOne)}), ${further} by more ` +
      `(${share(further)}, largest ${largest}); ${blackApart} black in one only`,
  };
}

module.exports = { compare, kTolerances, sceneColours };
