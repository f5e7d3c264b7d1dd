// Where the molecule's name is printed: centred on the viewport's vertical
// centre line for 10-pixel characters, a seventh of the height below the top.
#pragma once

struct LabelPosition {
    int x;
    int y;
};

LabelPosition labelPosition(int nameLength, int viewportX, int viewportY, int viewportWidth,
                            int viewportHeight);
