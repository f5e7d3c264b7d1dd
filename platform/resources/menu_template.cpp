// MENUEX templates: a header (version 1, offset to the items, help id), then
// items of type, state, id, a flags word (0x01 popup, 0x80 last), the text
// and, for a popup, its help id followed by its own item list. Every item
// starts on a 4-byte boundary.
#include "platform/resources/byte_reader.h"
#include "platform/resources/res_file.h"
#include "platform/resources/resource_records.h"
#include "platform/resources/text_encoding.h"

namespace platform {
namespace {

constexpr uint16_t kPopup = 0x01;
constexpr uint16_t kLast = 0x80;
constexpr int kMaxDepth = 16;  // deeper nesting is treated as malformed

bool readItems(res::ByteReader& r, int depth, std::vector<MenuItem>* items)
{
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        r.alignTo4();
        MenuItem item;
        item.type = r.u32();
        item.state = r.u32();
        item.id = r.u32();
        uint16_t flags = r.u16();
        item.text = res::ansiFromUtf16(r.wideString());
        if (!r.ok)
            return false;
        if (flags & kPopup) {
            item.popup = true;
            r.alignTo4();
            item.helpId = r.u32();
            if (!r.ok || !readItems(r, depth + 1, &item.children))
                return false;
        }
        items->push_back(std::move(item));
        if (flags & kLast)
            return true;
    }
}

}  // namespace

bool loadMenuTemplate(LPCSTR name, MenuTemplate* out)
{
    res::ResourceSpan span;
    if (name == nullptr ||
        !res::findProgramResource(LOWORD(RT_MENU), res::resourceName(name), &span))
        return false;
    res::ByteReader r{span.data, span.size};
    uint16_t version = r.u16();
    uint16_t offset = r.u16();
    if (!r.ok || version != 1 || offset < 4)
        return false;
    MenuTemplate menu;
    menu.helpId = r.u32();
    r.pos = 4;
    if (!r.skip(offset) || !readItems(r, 0, &menu.items))
        return false;
    *out = std::move(menu);
    return true;
}

}  // namespace platform
