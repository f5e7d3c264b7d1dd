// The embedded resources through the Win32 functions the program calls.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/entry/program_resources.h"
#include "platform/gl/gdi_objects.h"
#include "platform/resources/resource_records.h"
#include "platform/resources/resource_source.h"
#include "platform/system/diagnostics.h"
#include "platform/win32.h"
#include "resources/resource_ids.h"
#include "tests/support/res_builder.h"

namespace {

HINSTANCE program()
{
    return GetModuleHandleA(nullptr);
}

TEST(EmbeddedResources, AreTheBuiltResFile)
{
    platform::ResourceBytes embedded = platform::currentResourceBytes();
    ASSERT_EQ(embedded.size, builtResFile().size());
    EXPECT_EQ(std::memcmp(embedded.data, builtResFile().data(), embedded.size), 0);
}

// Until the entry hands the module its resources there are none.
TEST(EmbeddedResources, AModuleWithoutResourcesLoadsNothing)
{
    platform::setModuleResources(nullptr, 0);
    char text[32] = "untouched";
    EXPECT_EQ(LoadStringA(program(), IDS_WINDOW_TITLE, text, sizeof text), 0);
    EXPECT_EQ(LoadIconA(program(), MAKEINTRESOURCEA(IDI_LARGE_ICON)), nullptr);
    platform::useProgramResources();
    EXPECT_GT(LoadStringA(program(), IDS_WINDOW_TITLE, text, sizeof text), 0);
    EXPECT_STREQ(text, "Kelvarin");
}

TEST(EmbeddedResources, ProgramModuleIsTheOnlyModule)
{
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
}

TEST(EmbeddedResources, LoadStringCopiesTruncatesAndTerminates)
{
    struct Case {
        UINT id;
        int bufferMax;
        const char* text;
        int result;
    } cases[] = {
        {IDS_WINDOW_TITLE, 100, "Kelvarin", 8},
        {IDS_WINDOW_CLASS, 100, "KELVARIN", 8},
        {IDS_WINDOW_TITLE, 9, "Kelvarin", 8},
        {IDS_WINDOW_TITLE, 8, "Kelvari", 7},
        {IDS_WINDOW_CLASS, 4, "KEL", 3},
        {IDS_WINDOW_TITLE, 1, "", 0},
        {104, 100, "", 0},   // empty slot in the block
        {5000, 100, "", 0},  // no such block
    };
    for (const Case& c : cases) {
        char buffer[101];
        std::memset(buffer, 'x', sizeof buffer);
        SCOPED_TRACE(testing::Message() << c.id << " into " << c.bufferMax);
        EXPECT_EQ(LoadStringA(program(), c.id, buffer, c.bufferMax), c.result);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.bufferMax], 'x') << "wrote past the buffer";
    }
    char untouched = 'x';
    EXPECT_EQ(LoadStringA(program(), 103, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
}

TEST(EmbeddedResources, AcceleratorTableHasTheTwoAboutKeys)
{
    HACCEL table = LoadAcceleratorsA(program(), MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.size(), 2u);
    EXPECT_EQ(table->entries[0].fVirt, FALT);
    EXPECT_EQ(table->entries[0].key, '?');
    EXPECT_EQ(table->entries[0].cmd, IDM_ABOUT);
    EXPECT_EQ(table->entries[1].fVirt, FALT);
    EXPECT_EQ(table->entries[1].key, '/');
    EXPECT_EQ(table->entries[1].cmd, IDM_ABOUT);
    EXPECT_EQ(LoadAcceleratorsA(program(), MAKEINTRESOURCEA(IDR_ACCELERATORS)), table)
        << "a shared handle";
    EXPECT_EQ(LoadAcceleratorsA(program(), "#109"), table);
    EXPECT_EQ(LoadAcceleratorsA(program(), MAKEINTRESOURCEA(110)), nullptr);
}

TEST(EmbeddedResources, BitmapsLoadAsDibSectionsReadByGetObject)
{
    struct Case {
        uint16_t id;
        LONG width, height, widthBytes;
    } cases[] = {{IDB_FRAME, 525, 530, 1576}, {IDB_FRAME_MASK, 507, 512, 1524}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageA(program(), MAKEINTRESOURCEA(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info;
        std::memset(&info, 0xAB, sizeof info);
        ASSERT_EQ(bitmap->describe(sizeof info, &info), int(sizeof(BITMAP)));
        EXPECT_EQ(info.bmType, 0);
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        EXPECT_EQ(info.bmWidthBytes, c.widthBytes);
        EXPECT_EQ(info.bmPlanes, 1);
        EXPECT_EQ(info.bmBitsPixel, 24);
        Bytes dib = builtResource(2, c.id);
        ASSERT_EQ(dib.size(), 40 + size_t(c.widthBytes) * size_t(c.height));
        EXPECT_EQ(std::memcmp(info.bmBits, dib.data() + 40, dib.size() - 40), 0)
            << "bottom row first, as stored";
        EXPECT_EQ(bitmap->describe(sizeof info - 1, &info), 0);
        EXPECT_EQ(bitmap->describe(0, nullptr), int(sizeof(BITMAP)));
        delete bitmap;
    }
    EXPECT_EQ(LoadImageA(program(), MAKEINTRESOURCEA(131), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION),
              nullptr);
    EXPECT_EQ(
        LoadImageA(nullptr, MAKEINTRESOURCEA(IDB_FRAME), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION),
        nullptr);
    EXPECT_EQ(LoadImageA(program(), MAKEINTRESOURCEA(IDB_FRAME), IMAGE_BITMAP, 64, 64,
                         LR_CREATEDIBSECTION),
              nullptr)
        << "no scaling";
}

TEST(EmbeddedResources, AMissingOrScaledBitmapSaysWhy)
{
    platform::clearFailure();
    EXPECT_EQ(LoadImageA(program(), MAKEINTRESOURCEA(131), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION),
              nullptr);
    EXPECT_EQ(platform::lastFailure(), "LoadImageA: no 24-bit bitmap resource 131");
    EXPECT_EQ(LoadImageA(program(), MAKEINTRESOURCEA(IDB_FRAME), IMAGE_BITMAP, 64, 64,
                         LR_CREATEDIBSECTION),
              nullptr);
    EXPECT_NE(platform::lastFailure().find("at their own size"), std::string::npos)
        << platform::lastFailure();
}

TEST(EmbeddedResources, BothIconGroupsShowTheSameMaskedPicture)
{
    HICON large = LoadIconA(program(), MAKEINTRESOURCEA(IDI_LARGE_ICON));
    HICON small = LoadIconA(program(), MAKEINTRESOURCEA(IDI_SMALL_ICON));
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(large->width, 48);
    EXPECT_EQ(large->height, 48);
    EXPECT_EQ(large->argb, small->argb);
    EXPECT_EQ(LoadIconA(program(), MAKEINTRESOURCEA(IDI_LARGE_ICON)), large) << "a shared handle";
    EXPECT_EQ(LoadImageA(program(), MAKEINTRESOURCEA(IDI_LARGE_ICON), IMAGE_ICON, 0, 0, 0), large);

    // Compare with the stored image: colour rows and AND mask, bottom row first.
    Bytes image = builtResource(3, 1);
    ASSERT_EQ(image.size(), 7336u);
    int transparent = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const uint8_t* bgr = &image[40 + size_t(47 - y) * 144 + size_t(x) * 3];
            bool masked =
                image[40 + 48 * 144 + size_t(47 - y) * 8 + size_t(x / 8)] & (0x80 >> (x % 8));
            uint32_t want =
                masked ? 0 : 0xFF000000u | uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
            ASSERT_EQ(large->argb[size_t(y) * 48 + size_t(x)], want) << x << "," << y;
            transparent += masked;
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(48 * 48 - transparent, 48 * 48 / 5) << "the picture covers a fair part of the icon";
    EXPECT_EQ(large->argb[0] >> 24, 0u) << "corner shows through";
    EXPECT_EQ(large->argb[24 * 48 + 24] >> 24, 0xFFu) << "centre is opaque";

    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(IDI_LARGE_ICON)), nullptr)
        << "stock icons are not offered";
    EXPECT_EQ(LoadIconA(program(), MAKEINTRESOURCEA(IDR_MENU)), nullptr);
}

TEST(EmbeddedResources, OnlyTheArrowCursorIsOffered)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->systemCursor, 32512);
    EXPECT_TRUE(arrow->argb.empty());
    EXPECT_EQ(LoadCursorA(program(), IDC_ARROW), nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32513)), nullptr);
}

TEST(EmbeddedResources, MenuAndDialogTemplatesLoadByNumber)
{
    platform::MenuTemplate menu;
    ASSERT_TRUE(platform::loadMenuTemplate(MAKEINTRESOURCEA(IDR_MENU), &menu));
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[2].text, "&Help");
    platform::DialogTemplate about, instructions;
    ASSERT_TRUE(platform::loadDialogTemplate(MAKEINTRESOURCEA(IDD_ABOUT), &about));
    ASSERT_TRUE(platform::loadDialogTemplate(MAKEINTRESOURCEA(IDD_INSTRUCTIONS), &instructions));
    EXPECT_EQ(about.caption, "About");
    EXPECT_EQ(instructions.caption, "Instructions");
    EXPECT_FALSE(platform::loadMenuTemplate(MAKEINTRESOURCEA(IDD_ABOUT), &menu));
    EXPECT_FALSE(platform::loadDialogTemplate(MAKEINTRESOURCEA(IDR_MENU), &about));
}

}  // namespace
