// The GL config a 24-bit pixel format gets, of what a display offers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/colour_config.h"

namespace {

using platform::ColourConfig;

// The index of the config chosen for depthBits, or -1 for none.
int chosen(const std::vector<ColourConfig>& offered, int depthBits)
{
    int best = -1;
    for (int i = 0; i < int(offered.size()); ++i) {
        if (platform::configFits(offered[size_t(i)], depthBits) &&
            (best < 0 || platform::betterConfig(offered[size_t(i)], offered[size_t(best)])))
            best = i;
    }
    return best;
}

TEST(ColourConfig, ExactEightBitWhereThereIsOneElseTheNearestDeeper)
{
    const ColourConfig rgb8d24{8, 8, 8, 0, 24};
    const ColourConfig rgb8d16{8, 8, 8, 0, 16};
    const ColourConfig rgba8d16{8, 8, 8, 8, 16};
    const ColourConfig rgb10d24{10, 10, 10, 2, 24};
    const ColourConfig rgb10d16{10, 10, 10, 2, 16};
    const ColourConfig rgb10a0d16{10, 10, 10, 0, 16};
    const ColourConfig rgb565d16{5, 6, 5, 0, 16};
    const ColourConfig rgb8d0{8, 8, 8, 0, 0};
    struct Case {
        std::vector<ColourConfig> offered;
        int depthBits;
        int expected;
    };
    const Case cases[] = {
        // An ordinary screen: 8-bit RGB without alpha, the least depth.
        {{rgb8d24, rgba8d16, rgb8d16, rgb10d16}, 16, 2},
        {{rgb8d24, rgba8d16, rgb8d16}, 24, 0},
        // 8-bit colour with alpha before deeper colour.
        {{rgba8d16, rgb10d16}, 16, 0},
        // A 30-bit screen: 10 bits a channel, the least depth, then no alpha.
        {{rgb10d24, rgb10d16, rgb565d16}, 16, 1},
        {{rgb10d16, rgb10a0d16}, 16, 1},
        {{rgb10d24, rgb10d16}, 24, 0},
        // Too few colour or depth bits is no choice.
        {{rgb565d16, rgb8d0}, 16, -1},
        {{}, 16, -1},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(chosen(cases[i].offered, cases[i].depthBits), cases[i].expected) << "case " << i;
}

}  // namespace
