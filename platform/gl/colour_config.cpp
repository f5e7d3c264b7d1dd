// The GL config a 24-bit pixel format gets.
#include "platform/gl/colour_config.h"

#include <tuple>

namespace platform {
namespace {

bool exact(const ColourConfig& c)
{
    return c.red == 8 && c.green == 8 && c.blue == 8 && c.alpha == 0;
}

auto rank(const ColourConfig& c)
{
    // Tuples compare from left to right and false sorts before true, so 8-8-8-0 with depth 32
    // still beats 10-10-10-0 with depth 24. Equal ranks make neither config better.
    return std::make_tuple(!exact(c), c.depth, c.red + c.green + c.blue, c.alpha);
}

}  // namespace

bool configFits(const ColourConfig& config, int depthBits)
{
    return config.red >= 8 && config.green >= 8 && config.blue >= 8 && config.depth >= depthBits;
}

bool betterConfig(const ColourConfig& a, const ColourConfig& b)
{
    return rank(a) < rank(b);
}

}  // namespace platform
