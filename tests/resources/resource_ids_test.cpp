// The shared numbers of resource_ids.h, each pinned to the number the
// program's resources carry; every other test uses the names.
#include <gtest/gtest.h>

#include "resources/resource_ids.h"

namespace {

TEST(ResourceIds, EachNameHasItsNumber)
{
    struct Case {
        const char* name;
        int value;
        int number;
    };
    const Case cases[] = {
        {"IDS_WINDOW_TITLE", IDS_WINDOW_TITLE, 103},
        {"IDS_WINDOW_CLASS", IDS_WINDOW_CLASS, 109},
        {"IDI_LARGE_ICON", IDI_LARGE_ICON, 107},
        {"IDI_SMALL_ICON", IDI_SMALL_ICON, 108},
        {"IDR_MENU", IDR_MENU, 109},
        {"IDR_ACCELERATORS", IDR_ACCELERATORS, 109},
        {"IDD_ABOUT", IDD_ABOUT, 103},
        {"IDD_INSTRUCTIONS", IDD_INSTRUCTIONS, 161},
        {"IDB_FRAME", IDB_FRAME, 129},
        {"IDB_FRAME_MASK", IDB_FRAME_MASK, 130},
        {"IDM_ABOUT", IDM_ABOUT, 104},
        {"IDM_EXIT", IDM_EXIT, 105},
        {"IDM_INSTRUCTIONS", IDM_INSTRUCTIONS, 162},
        {"IDM_PHOSPHATIDYL_ETHANOLAMINE", IDM_PHOSPHATIDYL_ETHANOLAMINE, 140},
        {"IDM_PHOSPHATIDYL_CHOLINE", IDM_PHOSPHATIDYL_CHOLINE, 141},
        {"IDM_UREA", IDM_UREA, 142},
        {"IDM_WATER", IDM_WATER, 143},
        {"IDM_HYALURONIC_ACID", IDM_HYALURONIC_ACID, 144},
        {"IDM_SUCROSE", IDM_SUCROSE, 145},
        {"IDM_OLEIC_ACID", IDM_OLEIC_ACID, 150},
        {"IDM_CHOLESTEROL", IDM_CHOLESTEROL, 152},
        {"IDM_PALMITIC_ACID", IDM_PALMITIC_ACID, 153},
        {"IDM_LINOLEIC_ACID", IDM_LINOLEIC_ACID, 154},
        {"IDM_VITAMIN_C", IDM_VITAMIN_C, 156},
        {"IDM_ALDOSTERONE", IDM_ALDOSTERONE, 157},
        {"IDM_TRIGLYCERIDE", IDM_TRIGLYCERIDE, 159},
        {"IDM_VITAMIN_E", IDM_VITAMIN_E, 160},
        {"IDC_ABOUT_ICON", IDC_ABOUT_ICON, 2},
        {"STARTUP_WINDOW_WIDTH", STARTUP_WINDOW_WIDTH, 533},
        {"STARTUP_WINDOW_HEIGHT", STARTUP_WINDOW_HEIGHT, 584},
        {"STARTUP_VIEWPORT_X", STARTUP_VIEWPORT_X, 0},
        {"STARTUP_VIEWPORT_Y", STARTUP_VIEWPORT_Y, 23},
        {"STARTUP_VIEWPORT_WIDTH", STARTUP_VIEWPORT_WIDTH, 533},
        {"STARTUP_VIEWPORT_HEIGHT", STARTUP_VIEWPORT_HEIGHT, 538},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.number) << c.name;
}

}  // namespace
