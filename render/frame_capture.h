// Reading a drawn frame back, for the snapshot tool and the tests.
#pragma once

#include <vector>

// The RGB pixels of the current drawable's lower-left width x height
// rectangle, rows top first, 3 bytes a pixel with no padding.
std::vector<unsigned char> readFramePixels(int width, int height);
