#include <gtest/gtest.h>

#include <Qt>

#include "platform/linux/window/qt/qt_key_map.h"
#include "platform/win32.h"

namespace {

TEST(QtKeyMap, QtKeysBecomeWin32VirtualKeys)
{
    struct Case {
        int qtKey;
        bool keypad;
        UINT virtualKey;
    };
    const Case cases[] = {
        {Qt::Key_Left, false, VK_LEFT},     {Qt::Key_Up, false, VK_UP},
        {Qt::Key_Right, false, VK_RIGHT},   {Qt::Key_Down, false, VK_DOWN},
        {Qt::Key_R, false, 'R'},            {Qt::Key_A, false, 'A'},
        {Qt::Key_7, false, '7'},            {Qt::Key_F1, false, VK_F1},
        {Qt::Key_F10, false, VK_F10},       {Qt::Key_Shift, false, VK_SHIFT},
        {Qt::Key_Control, false, VK_CONTROL}, {Qt::Key_Alt, false, VK_MENU},
        {Qt::Key_Return, false, VK_RETURN}, {Qt::Key_Enter, false, VK_RETURN},
        {Qt::Key_Escape, false, VK_ESCAPE}, {Qt::Key_Space, false, VK_SPACE},
        {Qt::Key_Tab, false, VK_TAB},       {Qt::Key_Slash, false, VK_OEM_2},
        {Qt::Key_Question, false, VK_OEM_2}, {Qt::Key_Exclam, false, '1'},
        {Qt::Key_5, true, 0x65},            {Qt::Key_Slash, true, 0x6F},
        {Qt::Key_unknown, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::window::virtualKeyForQtKey(c.qtKey, c.keypad), c.virtualKey)
            << std::hex << c.qtKey;
}

TEST(QtKeyMap, ArrowAndEditingKeysAreExtended)
{
    EXPECT_TRUE(platform::window::isExtendedKey(VK_LEFT));
    EXPECT_TRUE(platform::window::isExtendedKey(VK_DELETE));
    EXPECT_FALSE(platform::window::isExtendedKey('R'));
    EXPECT_FALSE(platform::window::isExtendedKey(VK_RETURN));
}

}  // namespace
