// Which of a display's GL configs a pixel format of 24 colour bits gets.
// Exact 8-bit RGB without alpha, where the display has it, so colours read
// back as they were drawn and a window's pixels are the snapshot tool's; on
// a deep-colour screen (10 bits a channel, as a 30-bit X screen has) only
// deeper configs exist, and one of them is taken rather than none.
#pragma once

namespace platform {

struct ColourConfig {
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0;
};

// At least 8 bits in each of red, green and blue and a depth buffer of at
// least depthBits.
bool configFits(const ColourConfig& config, int depthBits);

// Whether `a` is the better of two fitting configs: exact 8-bit RGB without
// alpha first, then the least depth, then the fewest colour and alpha bits.
bool betterConfig(const ColourConfig& a, const ColourConfig& b);

}  // namespace platform
