// The colours a frame shows exactly, unlit: the room's faces, the label and
// the cleared background around the viewport. The tests read the screen
// against these same values.
#pragma once

struct SceneColour {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

constexpr SceneColour kXWallColour = {24, 41, 106};              // dark blue
constexpr SceneColour kFloorAndCeilingColour = {211, 199, 184};  // light beige
constexpr SceneColour kZWallColour = {129, 29, 55};              // dark red
constexpr SceneColour kLabelColour = {0, 0, 0};
constexpr SceneColour kBackgroundColour = {0, 0, 0};
