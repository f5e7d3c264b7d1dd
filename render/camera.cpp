// The camera's side of the room's centre and its pose for a distance.
#include "render/camera.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double kPolarAngle = 1.5707963267948966;  // π/2, from +Y
constexpr double kAzimuth = 3.9269908169872414;     // 5π/4, from +X toward +Z

// GLU builds the look-at matrix in single precision: from an eye whose
// squared distance is no normal float, its direction to the centre comes
// out rounded to nothing or skewed, and the frame turns black or tilts.
// Such an eye is on the centre.
bool onTheCentre(double distance)
{
    return distance * distance < FLT_MIN;
}

}  // namespace

int cameraSide(double distance, int previousSide)
{
    if (!onTheCentre(distance))
        return distance > 0 ? 1 : -1;
    return previousSide < 0 ? -1 : 1;
}

CameraPose cameraPose(double distance, int side)
{
    CameraPose pose;
    if (!onTheCentre(distance)) {
        pose.eyeX = distance * std::sin(kPolarAngle) * std::cos(kAzimuth);
        pose.eyeY = distance * std::cos(kPolarAngle);
        pose.eyeZ = distance * std::sin(kPolarAngle) * std::sin(kAzimuth);
        pose.centreX = 0;
        pose.centreY = 0;
        pose.centreZ = 0;
    } else {
        const double rayX = std::sin(kPolarAngle) * std::cos(kAzimuth);
        const double rayY = std::cos(kPolarAngle);
        const double rayZ = std::sin(kPolarAngle) * std::sin(kAzimuth);
        const double away = side < 0 ? 1.0 : -1.0;
        pose.eyeX = 0;
        pose.eyeY = 0;
        pose.eyeZ = 0;
        pose.centreX = away * rayX;
        pose.centreY = away * rayY;
        pose.centreZ = away * rayZ;
    }
    return pose;
}
