// Damaged or missing resources give a null handle or false and never read
// outside the buffer (the sanitizer build of the test command catches the latter).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/gl/gdi_objects.h"
#include "platform/resources/resource_records.h"
#include "platform/resources/resource_source.h"
#include "platform/win32.h"
#include "resources/resource_ids.h"
#include "tests/support/res_builder.h"

namespace {

struct ReadFrom {
    // Copied into an exactly sized heap block so a read past the end is caught.
    explicit ReadFrom(const Bytes& bytes) : copy(new uint8_t[bytes.size()])
    {
        if (!bytes.empty())
            std::memcpy(copy.get(), bytes.data(), bytes.size());
        platform::useResourceBytes(bytes.empty() ? nullptr : copy.get(), bytes.size());
    }
    ~ReadFrom() { platform::useModuleResources(); }
    std::unique_ptr<uint8_t[]> copy;
};

HINSTANCE program()
{
    return GetModuleHandleA(nullptr);
}

bool stringLoads(UINT id)
{
    char buffer[100];
    return LoadStringA(program(), id, buffer, sizeof buffer) > 0;
}

bool bitmapLoads(uint16_t id)
{
    HANDLE bitmap =
        LoadImageA(program(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    delete static_cast<HBITMAP>(bitmap);
    return bitmap != nullptr;
}

bool menuLoads(uint16_t id)
{
    platform::MenuTemplate menu;
    return platform::loadMenuTemplate(MAKEINTRESOURCEA(id), &menu);
}

bool dialogLoads(uint16_t id)
{
    platform::DialogTemplate dialog;
    return platform::loadDialogTemplate(MAKEINTRESOURCEA(id), &dialog);
}

bool acceleratorsLoad(uint16_t id)
{
    return LoadAcceleratorsA(program(), MAKEINTRESOURCEA(id)) != nullptr;
}
bool iconLoads(uint16_t id)
{
    return LoadIconA(program(), MAKEINTRESOURCEA(id)) != nullptr;
}

int resourcesThatLoad()
{
    return stringLoads(IDS_WINDOW_TITLE) + stringLoads(IDS_WINDOW_CLASS) +
           acceleratorsLoad(IDR_ACCELERATORS) + iconLoads(IDI_LARGE_ICON) +
           iconLoads(IDI_SMALL_ICON) + bitmapLoads(IDB_FRAME) + bitmapLoads(IDB_FRAME_MASK) +
           menuLoads(IDR_MENU) + dialogLoads(IDD_ABOUT) + dialogLoads(IDD_INSTRUCTIONS);
}

Bytes withSize(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

void put32At(Bytes& bytes, size_t pos, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[pos + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(MalformedResources, DamagedFileHeadersFindNothing)
{
    const Bytes& file = builtResFile();
    Bytes tinyHeader = file, hugeHeader = file, hugeData = file;
    put32At(tinyHeader, 32 + 4, 16);           // first real entry: header size below 32
    put32At(hugeHeader, 32 + 4, 0xFFFFFFF0u);  // header size beyond the file
    put32At(hugeData, 32, 0xFFFFFFF0u);        // data size beyond the file
    const std::pair<const char*, Bytes> cases[] = {
        {"no bytes", {}},
        {"31 bytes", withSize(file, 31)},
        {"only the empty entry", withSize(file, 32)},
        {"header size below 32", tinyHeader},
        {"header size beyond the file", hugeHeader},
        {"data size beyond the file", hugeData},
        {"cut inside the first header", withSize(file, 50)},
    };
    for (const auto& [name, bytes] : cases) {
        ReadFrom source(bytes);
        EXPECT_EQ(resourcesThatLoad(), 0) << name;
    }
    ReadFrom whole(file);
    EXPECT_EQ(resourcesThatLoad(), 10);
}

// Each resource cut short by every possible amount: only the whole one loads.
TEST(MalformedResources, TruncatedResourcesDoNotLoad)
{
    struct Case {
        const char* name;
        std::vector<ResEntry> extra;  // entries that stay whole
        uint16_t type, id;
        std::function<bool()> loads;
        size_t shortestThatLoads;  // bytes of the cut resource that still suffice
    };
    Bytes strings = builtResource(6, 7);
    Bytes image = builtResource(3, 1);
    Bytes group = builtResource(14, IDI_LARGE_ICON);
    // A 3 x 2 bitmap: 40-byte header, two rows of 9 bytes padded to 12.
    Bytes smallBitmap(40 + 24, 0);
    put32At(smallBitmap, 0, 40);
    put32At(smallBitmap, 4, 3);
    put32At(smallBitmap, 8, 2);
    smallBitmap[12] = 1;
    smallBitmap[14] = 24;
    // clang-format off
    Case cases[] = {
        {"accelerators", {}, 9, IDR_ACCELERATORS,
         [] { return acceleratorsLoad(IDR_ACCELERATORS); }, 16},
        {"menu", {}, 4, IDR_MENU,
         [] { return menuLoads(IDR_MENU); }, builtResource(4, IDR_MENU).size()},
        {"about dialog", {}, 5, IDD_ABOUT,
         [] { return dialogLoads(IDD_ABOUT); }, builtResource(5, IDD_ABOUT).size()},
        {"instructions dialog", {}, 5, IDD_INSTRUCTIONS,
         [] { return dialogLoads(IDD_INSTRUCTIONS); }, builtResource(5, IDD_INSTRUCTIONS).size()},
        // Two empty slots follow the string in its block.
        {"string 109", {}, 6, 7,
         [] { return stringLoads(IDS_WINDOW_CLASS); }, strings.size() - 4},
        {"icon group", {{3, 1, image}}, 14, IDI_LARGE_ICON,
         [] { return iconLoads(IDI_LARGE_ICON); }, group.size()},
        {"icon image", {{14, IDI_LARGE_ICON, group}}, 3, 1,
         [] { return iconLoads(IDI_LARGE_ICON); }, image.size()},
        {"bitmap", {}, 2, IDB_FRAME,
         [] { return bitmapLoads(IDB_FRAME); }, smallBitmap.size()},
    };
    // clang-format on
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = c.type == 2 ? smallBitmap : builtResource(c.type, c.id);
        ASSERT_FALSE(data.empty());
        for (size_t size = 0; size <= data.size(); ++size) {
            std::vector<ResEntry> entries = c.extra;
            entries.push_back({c.type, c.id, withSize(data, size)});
            ReadFrom source(buildRes(entries));
            ASSERT_EQ(c.loads(), size >= c.shortestThatLoads)
                << size << " of " << data.size() << " bytes";
        }
    }
}

Bytes u16s(std::initializer_list<uint16_t> words)
{
    Bytes out;
    for (uint16_t w : words) {
        out.push_back(uint8_t(w));
        out.push_back(uint8_t(w >> 8));
    }
    return out;
}

Bytes deepMenu(int depth)
{
    Bytes menu = u16s({1, 4, 0, 0});
    for (int i = 0; i < depth; ++i) {
        Bytes popup = u16s({0, 0, 0, 0, 0xFFFF, 0, 0x81, 'A', 0, 0, 0,
                            0});  // type, state, id, flags, "A", help id
        menu.insert(menu.end(), popup.begin(), popup.end());
    }
    Bytes leaf = u16s({0, 0, 0, 0, 1, 0, 0x80, 0});
    menu.insert(menu.end(), leaf.begin(), leaf.end());
    return menu;
}

TEST(MalformedResources, InconsistentContentIsRefused)
{
    Bytes noEnd = builtResource(9, IDR_ACCELERATORS);
    noEnd[8] = 0x10;  // second entry lacks the end-of-table bit
    Bytes tooManyControls = builtResource(5, IDD_ABOUT);
    tooManyControls[16] = 4;  // claims a fourth control
    Bytes oldDialog = builtResource(5, IDD_ABOUT);
    oldDialog[2] = 0;  // not the extended signature
    Bytes lyingString = builtResource(6, 7);
    lyingString[14] = 200;  // string 103 claims 200 characters
    Bytes groupOfFive = builtResource(14, IDI_LARGE_ICON);
    groupOfFive[4] = 5;
    Bytes image = builtResource(3, 1);
    Bytes oddImage = image;
    put32At(oddImage, 8, 97);
    Bytes bitmap8 = builtResource(2, IDB_FRAME_MASK);
    bitmap8[14] = 8;
    Bytes wideBitmap = builtResource(2, IDB_FRAME_MASK);
    put32At(wideBitmap, 4, 0x7FFFFFFF);
    Bytes tallBitmap = builtResource(2, IDB_FRAME_MASK);
    put32At(tallBitmap, 8, 0x80000001u);  // top row first, 2^31 - 1 rows
    const Bytes group = builtResource(14, IDI_LARGE_ICON);

    struct Case {
        const char* name;
        std::vector<ResEntry> entries;
        std::function<bool()> loads;
    } cases[] = {
        {"accelerators without an end",
         {{9, IDR_ACCELERATORS, noEnd}},
         [] { return acceleratorsLoad(IDR_ACCELERATORS); }},
        {"dialog with a missing control",
         {{5, IDD_ABOUT, tooManyControls}},
         [] { return dialogLoads(IDD_ABOUT); }},
        {"dialog in the old format",
         {{5, IDD_ABOUT, oldDialog}},
         [] { return dialogLoads(IDD_ABOUT); }},
        {"menu nested too deep",
         {{4, IDR_MENU, deepMenu(200)}},
         [] { return menuLoads(IDR_MENU); }},
        {"string longer than its block",
         {{6, 7, lyingString}},
         [] { return stringLoads(IDS_WINDOW_TITLE); }},
        {"icon group with missing entries",
         {{14, IDI_LARGE_ICON, groupOfFive}, {3, 1, image}},
         [] { return iconLoads(IDI_LARGE_ICON); }},
        {"icon group without its image",
         {{14, IDI_LARGE_ICON, group}, {3, 2, image}},
         [] { return iconLoads(IDI_LARGE_ICON); }},
        {"icon image with an odd height",
         {{14, IDI_LARGE_ICON, group}, {3, 1, oddImage}},
         [] { return iconLoads(IDI_LARGE_ICON); }},
        {"8-bit bitmap",
         {{2, IDB_FRAME_MASK, bitmap8}},
         [] { return bitmapLoads(IDB_FRAME_MASK); }},
        {"bitmap wider than its data",
         {{2, IDB_FRAME_MASK, wideBitmap}},
         [] { return bitmapLoads(IDB_FRAME_MASK); }},
        {"bitmap taller than its data",
         {{2, IDB_FRAME_MASK, tallBitmap}},
         [] { return bitmapLoads(IDB_FRAME_MASK); }},
    };
    for (const Case& c : cases) {
        ReadFrom source(buildRes(c.entries));
        EXPECT_FALSE(c.loads()) << c.name;
    }
    ReadFrom shallow(buildRes({{4, IDR_MENU, deepMenu(3)}}));
    EXPECT_TRUE(menuLoads(IDR_MENU)) << "a few levels of nesting are fine";
}

TEST(MalformedResources, TopRowFirstBitmapIsStoredBottomRowFirst)
{
    Bytes dib(40 + 8, 0);  // 1 x 2 pixels, rows of 3 bytes padded to 4
    put32At(dib, 0, 40);
    put32At(dib, 4, 1);
    put32At(dib, 8, uint32_t(-2));
    dib[12] = 1;
    dib[14] = 24;
    dib[40] = 0x11;  // top row
    dib[44] = 0x22;  // bottom row
    ReadFrom source(buildRes({{2, IDB_FRAME, dib}}));
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(program(), MAKEINTRESOURCEA(IDB_FRAME),
                                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->height, 2);
    EXPECT_EQ(bitmap->widthBytes, 4);
    EXPECT_EQ(bitmap->bits[0], 0x22);
    EXPECT_EQ(bitmap->bits[4], 0x11);
    delete bitmap;
}

TEST(MalformedResources, EnglishUsIsPreferredAndOtherLanguagesStillServe)
{
    Bytes german = builtResource(6, 7), english = german;
    german[16] = 'G';  // first character of string 103
    ReadFrom both(buildRes({{6, 7, german, 0x0407}, {6, 7, english, 0x0409}}));
    char buffer[100];
    ASSERT_EQ(LoadStringA(program(), IDS_WINDOW_TITLE, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "Kelvarin");
    ReadFrom only(buildRes({{6, 7, german, 0x0407}}));
    ASSERT_EQ(LoadStringA(program(), IDS_WINDOW_TITLE, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "Gelvarin");
}

TEST(MalformedResources, EveryAcceleratorTableIsReadAndABrokenOneIsLeftOut)
{
    // Flags, key, command and padding; 0x80 marks the last entry.
    const Bytes first = {0x10, 0, '?', 0, 104, 0, 0, 0, 0x90, 0, '/', 0, 104, 0, 0, 0};
    const Bytes second = {0x81, 0, 'R', 0, 7, 0, 0, 0};
    const Bytes unended = {0x10, 0, 'X', 0, 9, 0, 0, 0};
    ReadFrom source(buildRes(
        {{9, 109, first}, {4, 109, builtResource(4, 109)}, {9, 110, unended}, {9, 111, second}}));
    const std::vector<ACCEL> all = platform::programAccelerators();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, '?');
    EXPECT_EQ(all[1].key, '/');
    EXPECT_EQ(all[1].fVirt, FALT);
    EXPECT_EQ(all[2].key, 'R');
    EXPECT_EQ(all[2].cmd, 7);
    EXPECT_EQ(all[2].fVirt, FVIRTKEY);
    ReadFrom none(buildRes({{4, 109, builtResource(4, 109)}}));
    EXPECT_TRUE(platform::programAccelerators().empty());
}

}  // namespace
