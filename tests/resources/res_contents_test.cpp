// The compiled .res against the program's resource tables: every entry, the
// menu tree, accelerators, dialogs, strings, icons and the two bitmaps. The
// numbers are written out: they are what the program and the .res share
// (resources/resource_ids.h), so a changed number there fails here.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/resources/resource_records.h"
#include "platform/resources/resource_source.h"
#include "tests/support/res_builder.h"

namespace {

class BuiltResFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(builtResFile().empty()) << KELVARIN_RES_FILE;
        platform::useResourceBytes(builtResFile().data(), builtResFile().size());
    }
    void TearDown() override { platform::useModuleResources(); }
};

TEST_F(BuiltResFile, HoldsExactlyTheNumberedEnglishUsResources)
{
    const Bytes& file = builtResFile();
    std::set<std::tuple<int, int, int>> found;  // type, name, language
    size_t pos = 32;                            // after the empty leading entry
    while (pos + 32 <= file.size()) {
        const uint8_t* h = &file[pos];
        ASSERT_EQ(le16(h + 8), 0xFFFF) << "type given by number";
        ASSERT_EQ(le16(h + 12), 0xFFFF) << "name given by number";
        found.insert({le16(h + 10), le16(h + 14), le16(h + 22)});
        pos = (pos + le32(h + 4) + le32(h) + 3) & ~size_t(3);
    }
    EXPECT_EQ(pos, file.size());
    std::set<std::tuple<int, int, int>> expected = {
        {2, 129, 0x409}, {2, 130, 0x409},  {3, 1, 0x409},    {3, 2, 0x409},
        {4, 109, 0x409}, {5, 103, 0x409},  {5, 161, 0x409},  {6, 7, 0x409},
        {9, 109, 0x409}, {14, 107, 0x409}, {14, 108, 0x409},
    };
    EXPECT_EQ(found, expected);
}

struct MenuRow {
    int depth;
    const char* text;
    UINT id;
    DWORD type;
    bool popup;
};

// The tree in document order, each item with its depth.
void flatten(const std::vector<platform::MenuItem>& items, int depth,
             std::vector<std::pair<int, const platform::MenuItem*>>* out)
{
    for (const platform::MenuItem& item : items) {
        out->push_back({depth, &item});
        flatten(item.children, depth + 1, out);
    }
}

TEST_F(BuiltResFile, MenuTreeMatchesTheMenuBar)
{
    const MenuRow expected[] = {
        {0, "&File", 65535, MFT_STRING, true},
        {1, "E&xit", 105, MFT_STRING, false},
        {0, "&Molecule", 65535, MFT_STRING, true},
        {1, "&Fatty Acids", 65535, MFT_STRING, true},
        {2, "&Linoleic Acid", 154, MFT_STRING, false},
        {2, "&Oleic Acid", 150, MFT_STRING, false},
        {2, "&Palmitic Acid", 153, MFT_STRING, false},
        {1, "&Glycerides", 65535, MFT_STRING, true},
        {2, "Triglyceride", 159, MFT_STRING, false},
        {1, "&Phospholipids", 65535, MFT_STRING, true},
        {2, "Phosphatidyl &Choline Phospholipid", 141, MFT_STRING, false},
        {2, "Phosphatidyl &Ethanolamine Phospholipid", 140, MFT_STRING, false},
        {1, "&Steroids", 65535, MFT_STRING, true},
        {2, "&Cholesterol", 152, MFT_STRING, false},
        {2, "Aldosterone", 157, MFT_STRING, false},
        {1, "&Vitamins", 65535, MFT_STRING, true},
        {2, "Vitamin &C", 156, MFT_STRING, false},
        {2, "Vitamin &E", 160, MFT_STRING, false},
        {1, "&Other", 65535, MFT_STRING, true},
        {2, "&Hyaluronic Acid", 144, MFT_STRING, false},
        {2, "&Sucrose", 145, MFT_STRING, false},
        {2, "&Urea", 142, MFT_STRING, false},
        {2, "&Water", 143, MFT_STRING, false},
        {0, "&Help", 65535, MFT_STRING | MFT_RIGHTJUSTIFY, true},
        {1, "&Instructions", 162, MFT_STRING, false},
        {1, "", 0, MFT_SEPARATOR, false},
        {1, "&About ...", 104, MFT_STRING, false},
    };
    platform::MenuTemplate menu;
    ASSERT_TRUE(platform::loadMenuTemplate(MAKEINTRESOURCEA(109), &menu));
    EXPECT_EQ(menu.helpId, 0u);
    std::vector<std::pair<int, const platform::MenuItem*>> rows;
    flatten(menu.items, 0, &rows);
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        const platform::MenuItem& item = *rows[i].second;
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(rows[i].first, expected[i].depth);
        EXPECT_EQ(item.text, expected[i].text);
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.type, expected[i].type);
        EXPECT_EQ(item.popup, expected[i].popup);
        EXPECT_EQ(item.state, DWORD(MFS_ENABLED));
        EXPECT_EQ(item.helpId, 0u);
        EXPECT_EQ(item.children.empty(), !expected[i].popup);
    }
}

TEST_F(BuiltResFile, AcceleratorsAreAltCharacterEntriesForAbout)
{
    const Bytes expected = {0x10, 0, '?', 0, 104, 0, 0, 0, 0x90, 0, '/', 0, 104, 0, 0, 0};
    EXPECT_EQ(builtResource(9, 109), expected);
}

struct ControlRow {
    const char* className;
    int32_t id;
    DWORD style;
    DWORD exStyle;
    int16_t x, y, cx, cy;
    const char* text;
    int textOrdinal;
};

struct DialogCase {
    int number;
    DWORD style;
    int16_t x, y, cx, cy;
    const char* caption;
    WORD pointSize;
    const char* face;
    WORD weight;
    BYTE charSet;
    std::vector<ControlRow> controls;
};

constexpr char kInstructionsText[] =
    "Instructions:\n\nSelect a molecule from the molecule menu. Use arrow keys to rotate. "
    "Left and right mouse buttons zoom in and out. Use \"R\" key to start and stop "
    "automatically rotating the molecule.";

TEST_F(BuiltResFile, DialogTemplatesMatchAboutAndInstructions)
{
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // clang-format off
    const DialogCase cases[] = {
        {103, DS_SETFONT | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, 22, 17, 230, 45,
         "About", 8, "System", 0, 0,
         {{"STATIC", 2, child | SS_ICON, 0, 24, 10, 20, 20, "", 107},
          {"STATIC", -1, child | WS_GROUP | SS_NOPREFIX | SS_LEFT, 0, 49, 10, 119, 8,
           "Kelvarin Version 1.0", -1},
          {"BUTTON", IDOK, child | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 195, 6, 30, 11,
           "OK", -1}}},
        {161,
         WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
         96, 17, 186, 91, "Instructions", 8, "MS Shell Dlg", 400, 1,
         {{"BUTTON", IDOK, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 71, 70, 50, 14, "OK", -1},
          {"STATIC", -1, child | WS_GROUP | SS_SUNKEN | SS_LEFT, WS_EX_TRANSPARENT, 7, 7, 172, 56,
           kInstructionsText, -1}}},
    };
    // clang-format on
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.caption);
        platform::DialogTemplate d;
        ASSERT_TRUE(platform::loadDialogTemplate(MAKEINTRESOURCEA(c.number), &d));
        EXPECT_EQ(d.helpId, 0u);
        EXPECT_EQ(d.exStyle, 0u);
        EXPECT_EQ(d.style, c.style);
        EXPECT_EQ(std::make_tuple(d.x, d.y, d.cx, d.cy), std::make_tuple(c.x, c.y, c.cx, c.cy));
        EXPECT_EQ(d.menu, "");
        EXPECT_EQ(d.className, "");
        EXPECT_EQ(d.caption, c.caption);
        EXPECT_EQ(d.pointSize, c.pointSize);
        EXPECT_EQ(d.faceName, c.face);
        EXPECT_EQ(d.weight, c.weight);
        EXPECT_EQ(d.italic, 0);
        EXPECT_EQ(d.charSet, c.charSet);
        ASSERT_EQ(d.controls.size(), c.controls.size());
        for (size_t i = 0; i < c.controls.size(); ++i) {
            const platform::DialogControl& got = d.controls[i];
            const ControlRow& want = c.controls[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(got.className, want.className);
            EXPECT_EQ(got.classAtom, std::string(want.className) == "BUTTON" ? 0x80 : 0x82);
            EXPECT_EQ(got.id, want.id);
            EXPECT_EQ(got.style, want.style);
            EXPECT_EQ(got.exStyle, want.exStyle);
            EXPECT_EQ(got.helpId, 0u);
            EXPECT_EQ(std::make_tuple(got.x, got.y, got.cx, got.cy),
                      std::make_tuple(want.x, want.y, want.cx, want.cy));
            EXPECT_EQ(got.text, want.text);
            EXPECT_EQ(got.textOrdinal, want.textOrdinal);
        }
    }
}

TEST_F(BuiltResFile, StringBlockHoldsOnlyTitleAndClassName)
{
    Bytes block = builtResource(6, 7);  // ids 96..111
    std::vector<std::u16string> strings;
    size_t pos = 0;
    while (pos + 2 <= block.size()) {
        size_t length = le16(&block[pos]);
        pos += 2;
        ASSERT_LE(pos + 2 * length, block.size());
        std::u16string s;
        for (size_t i = 0; i < length; ++i)
            s.push_back(char16_t(le16(&block[pos + 2 * i])));
        strings.push_back(s);
        pos += 2 * length;
    }
    ASSERT_EQ(strings.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        std::u16string want = i == 103 - 96 ? u"Kelvarin" : i == 109 - 96 ? u"KELVARIN" : u"";
        EXPECT_EQ(strings[i], want) << "string " << 96 + i;
    }
}

TEST_F(BuiltResFile, IconGroupsReferToIdenticalImages)
{
    for (uint16_t group : {107, 108}) {
        Bytes dir = builtResource(14, group);
        const uint8_t image = group == 107 ? 1 : 2;
        const Bytes expected = {0, 0, 1,  0, 1,    0,    48, 48, 0,     0,
                                1, 0, 24, 0, 0xA8, 0x1C, 0,  0,  image, 0};
        EXPECT_EQ(dir, expected) << "group " << group;
    }
    Bytes first = builtResource(3, 1);
    ASSERT_EQ(first.size(), 7336u);
    EXPECT_EQ(first, builtResource(3, 2));
    const uint8_t* h = first.data();
    EXPECT_EQ(le32(h), 40u);
    EXPECT_EQ(le32(h + 4), 48u);
    EXPECT_EQ(le32(h + 8), 96u);
    EXPECT_EQ(le16(h + 12), 1u);
    EXPECT_EQ(le16(h + 14), 24u);
    EXPECT_EQ(le32(h + 16), 0u);
}

struct BitmapCase {
    uint16_t id;
    int32_t width, height;
    size_t stride;
};

constexpr BitmapCase kBitmaps[] = {{129, 525, 530, 1576}, {130, 507, 512, 1524}};

TEST_F(BuiltResFile, BitmapsAre24BitBottomUpDibs)
{
    for (const BitmapCase& b : kBitmaps) {
        SCOPED_TRACE(b.id);
        Bytes dib = builtResource(2, b.id);
        ASSERT_EQ(dib.size(), 40 + b.stride * size_t(b.height));
        const uint8_t* h = dib.data();
        EXPECT_EQ(le32(h), 40u);
        EXPECT_EQ(int32_t(le32(h + 4)), b.width);
        EXPECT_EQ(int32_t(le32(h + 8)), b.height);  // positive: bottom row first
        EXPECT_EQ(le16(h + 12), 1u);
        EXPECT_EQ(le16(h + 14), 24u);
        EXPECT_EQ(le32(h + 16), 0u);
        EXPECT_EQ(le32(h + 24), 3780u);
        EXPECT_EQ(le32(h + 28), 3780u);
        EXPECT_EQ(le32(h + 32), 0u);
    }
}

// BGR of the pixel at (column, row) counted from the top left corner.
struct Picture {
    Bytes dib;
    const BitmapCase& shape;
    const uint8_t* at(int column, int row) const
    {
        return &dib[40 + size_t(shape.height - 1 - row) * shape.stride + size_t(column) * 3];
    }
    bool black(int column, int row) const
    {
        const uint8_t* p = at(column, row);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
};

TEST_F(BuiltResFile, FramePictureHasABlackCentreInsideAVisibleBorder)
{
    Picture frame{builtResource(2, 129), kBitmaps[0]};
    int nonBlackCentre = 0, blackRing = 0;
    for (int row = 53; row <= 415; ++row)
        for (int column = 14; column <= 509; ++column)
            nonBlackCentre += !frame.black(column, row);
    for (int column = 13; column <= 510; ++column)
        blackRing += frame.black(column, 52) + frame.black(column, 416);
    for (int row = 52; row <= 416; ++row)
        blackRing += frame.black(13, row) + frame.black(510, row);
    EXPECT_EQ(nonBlackCentre, 0);
    EXPECT_EQ(blackRing, 0);
    std::set<uint32_t> bannerColours, panelColours;
    for (int row = 0; row < 53; ++row)
        for (int column = 0; column < 525; ++column)
            bannerColours.insert(le32(frame.at(column, row)) & 0xFFFFFF);
    for (int row = 417; row < 530; ++row)
        for (int column = 0; column < 525; ++column)
            panelColours.insert(le32(frame.at(column, row)) & 0xFFFFFF);
    EXPECT_GT(bannerColours.size(), 20u) << "title text over the banner";
    EXPECT_GT(panelColours.size(), 20u) << "directions text in the panel";
}

TEST_F(BuiltResFile, MaskIsAWhiteRoundedRectangleWithGreyEdges)
{
    Picture mask{builtResource(2, 130), kBitmaps[1]};
    const int left = 14, top = 52, right = 493, bottom = 402;
    int outsideNotBlack = 0, greys = 0, notGrey = 0;
    for (int row = 0; row < 512; ++row) {
        for (int column = 0; column < 507; ++column) {
            const uint8_t* p = mask.at(column, row);
            bool inside = column >= left && column <= right && row >= top && row <= bottom;
            if (!inside)
                outsideNotBlack += !mask.black(column, row);
            notGrey += !(p[0] == p[1] && p[1] == p[2]);
            greys += p[0] != 0 && p[0] != 255;
        }
    }
    EXPECT_EQ(outsideNotBlack, 0);
    EXPECT_EQ(notGrey, 0);
    EXPECT_GT(greys, 0);
    auto white = [&](int column, int row) { return mask.at(column, row)[0] == 255; };
    for (int column = left; column <= right; ++column)
        EXPECT_TRUE(white(column, (top + bottom) / 2)) << column;
    for (int row = top; row <= bottom; ++row)
        EXPECT_TRUE(white((left + right) / 2, row)) << row;
    for (auto [column, row] :
         {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
        EXPECT_FALSE(white(column, row)) << "rounded corner at " << column << "," << row;
    }
}

}  // namespace
