// Records that the resource reader fills and the window layer consumes:
// parsed menu and dialog templates, icons, cursors and accelerator tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/win32_types.h"

// A decoded icon: 32-bit ARGB pixels (0xAARRGGBB), top row first, alpha from
// the AND mask. A cursor loaded with LoadCursorA(NULL, IDC_ARROW) is an icon
// record with `systemCursor` set and no pixels.
struct HICON__ {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    int systemCursor = 0;  // the IDC_ value of a system cursor, else 0
};

struct HACCEL__ {
    std::vector<ACCEL> entries;  // fVirt without the end-of-table bit
};

namespace platform {

// One MENUEX item; a popup has children and its own id (65535 here).
struct MenuItem {
    DWORD type = 0;   // MFT_* flags
    DWORD state = 0;  // MFS_* flags
    UINT id = 0;
    DWORD helpId = 0;
    std::string text;  // ANSI, '&' marks the mnemonic
    bool popup = false;
    std::vector<MenuItem> children;
};

struct MenuTemplate {
    DWORD helpId = 0;
    std::vector<MenuItem> items;
};

// A DIALOGEX control. A class given by atom has `classAtom` set (0x0080
// BUTTON, 0x0081 EDIT, 0x0082 STATIC, ...) and `className` spelled out; a
// text given by ordinal (an icon's resource number) has `textOrdinal` >= 0.
struct DialogControl {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    int32_t id = 0;
    WORD classAtom = 0;
    std::string className;
    std::string text;
    int textOrdinal = -1;
};

struct DialogTemplate {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string menu;       // empty: none
    std::string className;  // empty: the standard dialog class
    std::string caption;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charSet = 0;
    std::string faceName;
    std::vector<DialogControl> controls;
};

// Parse the program's own resources; false when the resource is missing or
// malformed (never reads outside the resource data).
bool loadMenuTemplate(LPCSTR name, MenuTemplate* out);
bool loadDialogTemplate(LPCSTR name, DialogTemplate* out);
// Every entry of every accelerator table in the program's resources, for a
// window system that shows a menu command's keys beside it.
std::vector<ACCEL> programAccelerators();

}  // namespace platform

#define MFT_STRING 0x00000000L
#define MFT_SEPARATOR 0x00000800L
#define MFT_RIGHTJUSTIFY 0x00004000L
#define MFS_ENABLED 0x00000000L
#define MFS_GRAYED 0x00000003L
#define MFS_CHECKED 0x00000008L

#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_FIXEDSYS 0x0008L
#define SS_LEFT 0x00000000L
#define SS_ICON 0x00000003L
#define SS_NOPREFIX 0x00000080L
#define SS_SUNKEN 0x00001000L
#define BS_DEFPUSHBUTTON 0x00000001L
