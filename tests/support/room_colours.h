// The colours the viewer's frame shows exactly, as the screen reader gives
// them: taken from the program's own, so a test states them nowhere else.
#pragma once

#include "render/scene_colours.h"
#include "tests/support/image.h"

namespace colours {

constexpr image::Rgb rgb(SceneColour c)
{
    return {c.red, c.green, c.blue};
}

constexpr image::Rgb kXWalls = rgb(kXWallColour);
constexpr image::Rgb kZWalls = rgb(kZWallColour);
constexpr image::Rgb kFloorAndCeiling = rgb(kFloorAndCeilingColour);
constexpr image::Rgb kLabel = rgb(kLabelColour);
// Where the viewport leaves the client area cleared.
constexpr image::Rgb kBackground = rgb(kBackgroundColour);

}  // namespace colours
