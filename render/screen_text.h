// Text in window pixels through the glyph lists.
#pragma once

// Baseline starts at (x - 1, y - 1), origin at the lower left of the client
// area. A NULL format only moves the raster position. The text is cut to
// 255 characters.
void printAt(int x, int y, const char* format, ...);
