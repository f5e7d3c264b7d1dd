/*
 * Checks how a bare Qt key code becomes a Win32 virtual key and how a whole QKeyEvent becomes a
 * KeyReport. Both tests walk a table of rows with written-out expected values, so covering another
 * key means adding a row. The first passes a key code and a keypad flag to virtualKeyForQtKey; the
 * second builds real QKeyEvent objects and hands them to keyReportOf, which returns whether there
 * is anything to report and fills the report through a pointer. The events are constructed
 * directly and pass through no event loop.
 */
#include <gtest/gtest.h>

#include <QInputDevice>
#include <QKeyEvent>
#include <Qt>

#include "platform/backends/qt/qt_key_map.h"
#include "platform/win32.h"

namespace {

// Several Qt keys may share one virtual key, since Qt names the character and Win32 the key it is
// typed with: Key_Slash and Key_Question both give VK_OEM_2, and Key_Exclam gives '1'. An unknown
// key gives 0.
TEST(QtKeyMap, QtKeysBecomeWin32VirtualKeys)
{
    struct Case {
        int qtKey;
        // Separates keys with the same Qt code: Key_Slash is VK_OEM_2 without it and 0x6F with it.
        bool keypad;
        UINT virtualKey;
    };
    const Case cases[] = {
        {Qt::Key_Left, false, VK_LEFT},
        {Qt::Key_Up, false, VK_UP},
        {Qt::Key_Right, false, VK_RIGHT},
        {Qt::Key_Down, false, VK_DOWN},
        {Qt::Key_R, false, 'R'},
        {Qt::Key_A, false, 'A'},
        {Qt::Key_7, false, '7'},
        {Qt::Key_F1, false, VK_F1},
        {Qt::Key_F10, false, VK_F10},
        {Qt::Key_Shift, false, VK_SHIFT},
        {Qt::Key_Control, false, VK_CONTROL},
        {Qt::Key_Alt, false, VK_MENU},
        {Qt::Key_Return, false, VK_RETURN},
        {Qt::Key_Enter, false, VK_RETURN},
        {Qt::Key_Escape, false, VK_ESCAPE},
        {Qt::Key_Space, false, VK_SPACE},
        {Qt::Key_Tab, false, VK_TAB},
        {Qt::Key_Slash, false, VK_OEM_2},
        {Qt::Key_Question, false, VK_OEM_2},
        {Qt::Key_Exclam, false, '1'},
        {Qt::Key_5, true, 0x65},
        {Qt::Key_Slash, true, 0x6F},
        {Qt::Key_unknown, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::window::virtualKeyForQtKey(c.qtKey, c.keypad), c.virtualKey)
            << std::hex << c.qtKey;
}

// A character goes with the press and not the release: the two Key_M rows carry the same text, yet
// the release expects 0.
TEST(QtKeyMap, KeyEventsBecomeReportsAndAutoRepeatsReleasesNone)
{
    using platform::window::KeyAction;
    using platform::window::KeyReport;
    struct Case {
        QEvent::Type type;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        // Runs 8 above the scan code expected in the report: 76 gives 68 (0x44) and 113 gives 105
        // (0x69). A 0 stays 0 instead of wrapping around.
        quint32 nativeScanCode;
        const char* text;
        bool autoRepeat;
        bool reported;
        // Left empty where reported is false, because the loop moves on before comparing it.
        KeyReport expected;
    };
    const Case cases[] = {
        {QEvent::KeyPress,
         Qt::Key_F10,
         Qt::NoModifier,
         76,
         "",
         false,
         true,
         {VK_F10, 0x44, KeyAction::press, 0, 0}},
        // Qt counts a modifier key's own modifier in as it goes down.
        {QEvent::KeyPress,
         Qt::Key_Alt,
         Qt::NoModifier,
         64,
         "",
         false,
         true,
         {VK_MENU, 0x38, KeyAction::press, platform::window::kModifierAlt, 0}},
        {QEvent::KeyPress,
         Qt::Key_M,
         Qt::AltModifier,
         58,
         "m",
         false,
         true,
         {'M', 0x32, KeyAction::press, platform::window::kModifierAlt, 'm'}},
        {QEvent::KeyRelease,
         Qt::Key_M,
         Qt::AltModifier,
         58,
         "m",
         false,
         true,
         {'M', 0x32, KeyAction::release, platform::window::kModifierAlt, 0}},
        {QEvent::KeyPress,
         Qt::Key_Question,
         Qt::ShiftModifier | Qt::ControlModifier,
         61,
         "?",
         false,
         true,
         {VK_OEM_2, 0x35, KeyAction::press,
          platform::window::kModifierShift | platform::window::kModifierControl, '?'}},
        {QEvent::KeyPress,
         Qt::Key_Left,
         Qt::KeypadModifier,
         113,
         "",
         true,
         true,
         {VK_LEFT, 0x69, KeyAction::repeat, 0, 0}},
        {QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, 113, "", true, false, {}},
        {QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, 200, "", false, false, {}},
        {QEvent::KeyPress,
         Qt::Key_A,
         Qt::NoModifier,
         0,
         "\xe9",
         false,
         true,
         {'A', 0, KeyAction::press, 0, 0xe9}},
    };
    // A keyboard of the test's own: with no application, Qt makes a primary
    // keyboard that it never frees.
    const QInputDevice keyboard(QStringLiteral("keyboard"), 1, QInputDevice::DeviceType::Keyboard);
    for (const Case& c : cases) {
        const QKeyEvent event(c.type, c.qtKey, c.modifiers, c.nativeScanCode, 0, 0,
                              QString::fromLatin1(c.text), c.autoRepeat, 1, &keyboard);
        KeyReport report;
        // An ASSERT, so a wrong return value ends the test before the fields of an unfilled report
        // are compared.
        ASSERT_EQ(platform::window::keyReportOf(event, &report), c.reported) << std::hex << c.qtKey;
        if (!c.reported)
            continue;
        EXPECT_EQ(report.virtualKey, c.expected.virtualKey) << std::hex << c.qtKey;
        EXPECT_EQ(report.scanCode, c.expected.scanCode) << std::hex << c.qtKey;
        EXPECT_EQ(report.action, c.expected.action) << std::hex << c.qtKey;
        EXPECT_EQ(report.modifiers, c.expected.modifiers) << std::hex << c.qtKey;
        EXPECT_EQ(report.character, c.expected.character) << std::hex << c.qtKey;
    }
}

}  // namespace
