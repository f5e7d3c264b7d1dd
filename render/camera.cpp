#include "render/camera.h"

#include <cmath>

namespace {

constexpr double kPolarAngle = 1.5707963267948966;  // π/2, from +Y
constexpr double kAzimuth = 3.9269908169872414;     // 5π/4, from +X toward +Z

}  // namespace

int cameraSide(double distance, int previousSide)
{
    if (distance > 0)
        return 1;
    if (distance < 0)
        return -1;
    return previousSide < 0 ? -1 : 1;
}

CameraPose cameraPose(double distance, int side)
{
    CameraPose pose;
    if (distance != 0) {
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
