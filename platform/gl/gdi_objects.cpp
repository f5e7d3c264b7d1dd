// DeleteObject and GetObjectA over the records behind GDI handles.
#include "platform/gl/gdi_objects.h"

#include "platform/gl/gl_device_context.h"
#include "platform/system/timeline.h"
#include "platform/win32.h"

// Deletes and reads back GDI objects through their base type, leaving the virtual destructor and
// `describe` to act by the real type; null fails in both.
BOOL DeleteObject(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    if (dynamic_cast<HBITMAP__*>(object))
        platform::markTimeline("bitmap released");
    // The stock font has static storage, so deleting it would be undefined; the call still
    // succeeds.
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
