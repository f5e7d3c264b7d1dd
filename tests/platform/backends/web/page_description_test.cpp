// The JSON the page builds its menus and dialogs from.
#include <gtest/gtest.h>

#include "platform/backends/web/page_description.h"
#include "tests/platform/model/recording_window.h"

namespace {

using platform::web::menuLabel;

// The mnemonic is an index into the stripped label, not into the source text, and -1 when there is
// none. In "Salt && &Pepper" the doubled ampersand shrinks to one, so the P lands at index 7 of
// "Salt & Pepper". With two marked letters the first one counts, and a lone ampersand at the end
// stays as text.
TEST(PageDescription, MenuLabelsLoseTheirAmpersandsAndKeepTheMnemonic)
{
    struct Case {
        const char* text;
        const char* label;
        int mnemonic;
    };
    const Case cases[] = {
        {"&File", "File", 0},
        {"E&xit", "Exit", 1},
        {"&About ...", "About ...", 0},
        {"Triglyceride", "Triglyceride", -1},
        {"Salt && &Pepper", "Salt & Pepper", 7},
        {"End&", "End&", -1},
        {"&&", "&", -1},
        {"", "", -1},
        {"&A&B", "AB", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const platform::web::MenuLabel label = menuLabel(c.text);
        EXPECT_EQ(label.text, c.label);
        EXPECT_EQ(label.mnemonic, c.mnemonic);
    }
}

// Without FVIRTKEY the key is a character and keeps its case, as 'r' does; with it the key is a
// virtual key code. Modifiers come out in a fixed order, so FSHIFT | FALT still reads
// "Alt+Shift+X". VK_LEFT and the space character give an empty name.
TEST(PageDescription, AcceleratorsAreNamedAsAriaKeyShortcuts)
{
    struct Case {
        ACCEL accelerator;
        const char* name;
    };
    const Case cases[] = {
        {{FALT, '?', 1}, "Alt+?"},
        {{FALT, '/', 1}, "Alt+/"},
        {{0, 'r', 1}, "r"},
        {{FVIRTKEY | FCONTROL, 'O', 1}, "Control+O"},
        {{FVIRTKEY | FSHIFT | FALT, 'X', 1}, "Alt+Shift+X"},
        {{FVIRTKEY, VK_F1, 1}, "F1"},
        {{FVIRTKEY, VK_LEFT, 1}, ""},
        {{0, ' ', 1}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::web::shortcutName(c.accelerator), c.name);
    }
}

TEST(PageDescription, TheMenuBarKeepsOrderRightJustificationSeparatorsAndShortcuts)
{
    // Both entries carry command 40, the id of the About item, so its shortcut lists its mnemonic
    // letter first and then both names in table order: "A Alt+? Alt+/".
    const std::vector<ACCEL> accelerators = {{FALT, '?', 40}, {FALT, '/', 40}};
    platform::MenuTemplate menu;
    platform::MenuItem file;
    file.text = "&File";
    file.popup = true;
    platform::MenuItem exit;
    exit.text = "E&xit";
    exit.id = 30;
    file.children = {exit};
    platform::MenuItem help;
    help.text = "&Help";
    help.popup = true;
    help.type = MFT_RIGHTJUSTIFY;
    platform::MenuItem separator;
    separator.type = MFT_SEPARATOR;
    platform::MenuItem about;
    about.text = "&About ...";
    about.id = 40;
    platform::MenuItem grey;
    grey.text = "Grey";
    grey.id = 41;
    // The two state bits are independent: this item must come out both disabled and checked. With
    // no ampersand and no accelerator for 41, its shortcut is empty.
    grey.state = MFS_GRAYED | MFS_CHECKED;
    help.children = {about, separator, grey};
    menu.items = {file, help};

    // The whole string is compared, so the order of the JSON keys and the lack of spaces count
    // too. A title in the bar gets its mnemonic with Alt ("Alt+F"), while an item inside a popup
    // gets the bare letter ("X").
    EXPECT_EQ(platform::web::menuBarJson(menu, accelerators),
              "[{\"text\":\"File\",\"mnemonic\":0,\"right\":false,\"shortcut\":\"Alt+F\","
              "\"items\":[{\"text\":\"Exit\",\"mnemonic\":1,\"shortcut\":\"X\",\"enabled\":true,"
              "\"checked\":false,\"id\":30}]},"
              "{\"text\":\"Help\",\"mnemonic\":0,\"right\":true,\"shortcut\":\"Alt+H\","
              "\"items\":[{\"text\":\"About ...\",\"mnemonic\":0,\"shortcut\":\"A Alt+? Alt+/\","
              "\"enabled\":true,\"checked\":false,\"id\":40},{\"separator\":true},"
              "{\"text\":\"Grey\",\"mnemonic\":-1,\"shortcut\":\"\",\"enabled\":false,"
              "\"checked\":true,\"id\":41}]}]");
}

// Searches for the start of each title's object, so the items below the titles can change without
// breaking this test.
TEST(PageDescription, TheProgramsMenuBarHasItsThreeTitlesWithHelpAtTheRight)
{
    const std::string json = platform::web::menuBarJson(recording::sampleMenu(), {});
    EXPECT_NE(json.find("{\"text\":\"File\",\"mnemonic\":0,\"right\":false"), std::string::npos);
    EXPECT_NE(json.find("{\"text\":\"Molecule\",\"mnemonic\":0,\"right\":false"),
              std::string::npos);
    EXPECT_NE(json.find("{\"text\":\"Help\",\"mnemonic\":0,\"right\":true"), std::string::npos);
}

// Horizontal values are scaled by 6/4 and vertical ones by 13/8, then rounded to the nearest pixel
// with halves going up: x 22 gives 33, y 17 gives 27.625 and so 28, and the icon's height 20 gives
// 32.5 and so 33.
TEST(PageDescription, DialogsAreInPixelsOfTheirBaseUnits)
{
    platform::DialogTemplate dialog;
    dialog.caption = "About";
    dialog.x = 22;
    dialog.y = 17;
    dialog.cx = 230;
    dialog.cy = 45;
    platform::DialogControl icon;
    icon.classAtom = 0x0082;
    // The icon and the text control share a class atom; SS_ICON in the style is what makes this
    // one kind "icon". Its ordinal does not appear in the JSON, where the text is empty.
    icon.style = WS_CHILD | SS_ICON;
    icon.textOrdinal = 107;
    icon.x = 24;
    icon.y = 10;
    icon.cx = 20;
    icon.cy = 20;
    icon.id = 100;
    platform::DialogControl text;
    text.classAtom = 0x0082;
    text.style = WS_CHILD | SS_SUNKEN;
    text.text = "Say \"hi\"\n";
    text.x = 49;
    text.y = 10;
    text.cx = 119;
    text.cy = 8;
    text.id = -1;
    platform::DialogControl ok;
    ok.classAtom = 0x0080;
    // BS_DEFPUSHBUTTON sets the control's "default" and also supplies the dialog's defaultId, here
    // IDOK, which is 1.
    ok.style = WS_CHILD | BS_DEFPUSHBUTTON;
    ok.text = "OK";
    ok.x = 195;
    ok.y = 6;
    ok.cx = 30;
    ok.cy = 11;
    ok.id = IDOK;
    dialog.controls = {icon, text, ok};

    EXPECT_EQ(
        platform::web::dialogJson(dialog, {6, 13}),
        "{\"caption\":\"About\",\"x\":33,\"y\":28,\"width\":345,\"height\":73,\"defaultId\":1,"
        "\"controls\":["
        "{\"kind\":\"icon\",\"id\":100,\"x\":36,\"y\":16,\"width\":30,\"height\":33,"
        "\"text\":\"\",\"default\":false,\"sunken\":false},"
        "{\"kind\":\"text\",\"id\":-1,\"x\":74,\"y\":16,\"width\":179,\"height\":13,"
        "\"text\":\"Say \\\"hi\\\"\\u000a\",\"default\":false,\"sunken\":true},"
        "{\"kind\":\"button\",\"id\":1,\"x\":293,\"y\":10,\"width\":45,\"height\":18,"
        "\"text\":\"OK\",\"default\":true,\"sunken\":false}]}");
}

// Control characters take the four-digit form, the tab included, with no short "\t". The input is
// read as Latin-1 and written as UTF-8, so the single byte E9 becomes the two bytes C3 A9.
TEST(PageDescription, JsonStringsEscapeQuotesControlsAndLatin1)
{
    EXPECT_EQ(platform::web::jsonString(""), "\"\"");
    EXPECT_EQ(platform::web::jsonString("a\\b\"c"), "\"a\\\\b\\\"c\"");
    EXPECT_EQ(platform::web::jsonString("\t\x01"), "\"\\u0009\\u0001\"");
    EXPECT_EQ(platform::web::jsonString("caf\xE9"), "\"caf\xC3\xA9\"");
}

}  // namespace
