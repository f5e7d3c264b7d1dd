// The camera of a frame: on the horizontal ray at azimuth 5π/4, at a signed
// distance from the room's centre, looking at the centre.
#pragma once

struct CameraPose {
    double eyeX, eyeY, eyeZ;
    double centreX, centreY, centreZ;
};

// +1 or -1: the side of the centre the eye is on. At distance 0, or one too
// small to aim from (below about 1e-19), the eye is on neither, so it keeps
// the side it came from.
int cameraSide(double distance, int previousSide);

// At distance 0 (or too near it to aim from) the eye sits on the centre,
// where looking at the centre has no direction; it then looks the way it
// looked from `side`.
CameraPose cameraPose(double distance, int side);
