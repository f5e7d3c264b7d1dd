/* Style and flag values used by kelvarin.rc, with their Win32 values, so the
   script compiles without any platform headers. */
#pragma once

#define LANG_ENGLISH 0x09
#define SUBLANG_ENGLISH_US 0x01

#define MFT_STRING 0x00000000L
#define MFT_SEPARATOR 0x00000800L
#define MFT_RIGHTJUSTIFY 0x00004000L
#define MFS_ENABLED 0x00000000L

#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_EX_TRANSPARENT 0x00000020L

#define DS_FIXEDSYS 0x0008L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L

#define SS_LEFT 0x00000000L
#define SS_ICON 0x00000003L
#define SS_NOPREFIX 0x00000080L
#define SS_SUNKEN 0x00001000L

#define BS_DEFPUSHBUTTON 0x00000001L

#define IDOK 1
#define IDC_STATIC (-1)
