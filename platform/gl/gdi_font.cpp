// CreateFontA and the font record GetObjectA reads back.
#include "platform/gl/gdi_objects.h"
#include "platform/win32.h"

HFONT CreateFontA(int height, int width, int, int, int weight, DWORD italic, DWORD, DWORD,
                  DWORD charSet, DWORD, DWORD, DWORD quality, DWORD, LPCSTR faceName)
{
    HFONT font = new HFONT__;
    font->height = height;
    font->width = width;
    font->weight = weight;
    font->italic = italic != 0;
    font->charSet = charSet;
    font->quality = quality;
    font->faceName = faceName ? faceName : "";
    return font;
}

// The program never reads a font's record back; fonts only feed the glyph lists.
int HFONT__::describe(int, void*) const
{
    return 0;
}
