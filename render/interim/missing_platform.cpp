// Stand-ins for the resource reader and the message box while they are not
// in the tree: bitmaps 129 and 130 as DIB sections of their real sizes, and
// a message box that reports on stderr. CMake builds only the missing ones.
#include <cstdio>

#include "platform/linux/gdi_objects.h"
#include "platform/win32.h"

#ifdef KELVARIN_INTERIM_BITMAP_DESCRIBE
int HBITMAP__::describe(int size, void* out) const
{
    if (!out || size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP* info = static_cast<BITMAP*>(out);
    info->bmType = 0;
    info->bmWidth = width;
    info->bmHeight = height;
    info->bmWidthBytes = widthBytes;
    info->bmPlanes = 1;
    info->bmBitsPixel = bitsPixel;
    info->bmBits = const_cast<uint8_t*>(bits.data());
    return sizeof(BITMAP);
}
#endif

#ifdef KELVARIN_INTERIM_MODULE_HANDLE
HMODULE GetModuleHandleA(LPCSTR)
{
    static int module;
    return reinterpret_cast<HMODULE>(&module);
}
#endif

#ifdef KELVARIN_INTERIM_LOAD_IMAGE
HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT)
{
    if (type != IMAGE_BITMAP || !IS_INTRESOURCE(name))
        return nullptr;
    const WORD id = LOWORD(name);
    if (id != 129 && id != 130)
        return nullptr;
    HBITMAP bitmap = new HBITMAP__;
    bitmap->width = id == 129 ? 525 : 507;
    bitmap->height = id == 129 ? 530 : 512;
    bitmap->widthBytes = (bitmap->width * 3 + 3) / 4 * 4;
    bitmap->bits.assign(static_cast<size_t>(bitmap->widthBytes) * bitmap->height, 0);
    // A diagonal blue-green-red ramp, so each texture has content to check.
    for (LONG row = 0; row < bitmap->height; ++row)
        for (LONG column = 0; column < bitmap->width; ++column) {
            uint8_t* pixel = &bitmap->bits[row * bitmap->widthBytes + column * 3];
            pixel[0] = static_cast<uint8_t>(column);
            pixel[1] = static_cast<uint8_t>(row);
            pixel[2] = static_cast<uint8_t>(id);
        }
    return bitmap;
}
#endif

#ifdef KELVARIN_INTERIM_MESSAGE_BOX
int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT)
{
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}
#endif
