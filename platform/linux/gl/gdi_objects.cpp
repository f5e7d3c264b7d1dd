#include "platform/linux/gdi_objects.h"

#include "platform/linux/gl/gl_device_context.h"
#include "platform/win32.h"

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    if (!platform::isStockObject(object))
        delete object;
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out)
{
    if (!object)
        return 0;
    return object->describe(size, out);
}
