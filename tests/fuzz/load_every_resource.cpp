#include "tests/fuzz/load_every_resource.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/gl/gdi_objects.h"
#include "platform/resources/resource_records.h"
#include "platform/resources/resource_source.h"
#include "platform/win32.h"
#include "tests/fuzz/res_entries.h"

namespace {

constexpr size_t kMaxEntries = 64;

// Resource type numbers (RT_* are pointers, not case labels).
enum : uint16_t {
    kBitmap = 2,
    kMenu = 4,
    kDialog = 5,
    kString = 6,
    kAccelerator = 9,
    kGroupIcon = 14,
};

// A sum over what a loader produced, so every decoded byte is read.
volatile uint32_t sink;

void touch(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += p[i];
    sink = sink + sum;
}

void loadStrings(UINT firstId)
{
    HINSTANCE program = GetModuleHandleA(nullptr);
    for (UINT id = firstId; id < firstId + 16; ++id) {
        char wide[300];
        char narrow[4];
        touch(wide, size_t(LoadStringA(program, id, wide, sizeof wide)));
        touch(narrow, size_t(LoadStringA(program, id, narrow, sizeof narrow)));
    }
}

void touchMenuItems(const std::vector<platform::MenuItem>& items)
{
    for (const platform::MenuItem& item : items) {
        touch(item.text.data(), item.text.size());
        touchMenuItems(item.children);
    }
}

void loadNamed(uint16_t type, LPCSTR name)
{
    HINSTANCE program = GetModuleHandleA(nullptr);
    switch (type) {
    case kBitmap:
        if (HBITMAP bitmap = static_cast<HBITMAP>(
                LoadImageA(program, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {
            BITMAP info = {};
            GetObjectA(bitmap, sizeof info, &info);
            DeleteObject(bitmap);
        }
        break;
    case kGroupIcon:
        if (HICON icon = LoadIconA(program, name))
            touch(icon->argb.data(), icon->argb.size() * 4);
        LoadImageA(program, name, IMAGE_ICON, 0, 0, 0);
        break;
    case kMenu: {
        platform::MenuTemplate menu;
        if (platform::loadMenuTemplate(name, &menu))
            touchMenuItems(menu.items);
        break;
    }
    case kDialog: {
        platform::DialogTemplate dialog;
        if (platform::loadDialogTemplate(name, &dialog)) {
            touch(dialog.caption.data(), dialog.caption.size());
            for (const platform::DialogControl& control : dialog.controls)
                touch(control.text.data(), control.text.size());
        }
        break;
    }
    case kString:
        if (IS_INTRESOURCE(name) && LOWORD(name) > 0)
            loadStrings(UINT(LOWORD(name) - 1) * 16);
        break;
    case kAccelerator:
        if (HACCEL table = LoadAcceleratorsA(program, name))
            touch(table->entries.data(), table->entries.size() * sizeof(ACCEL));
        break;
    default:
        break;
    }
}

}  // namespace

void loadEveryResource(const uint8_t* data, size_t size)
{
    // The program's own names whatever the bytes hold, then theirs; each once.
    std::set<std::tuple<uint16_t, bool, uint16_t, std::string>> names = {
        {kBitmap, true, 129, ""},    {kBitmap, true, 130, ""}, {kGroupIcon, true, 107, ""},
        {kGroupIcon, true, 108, ""}, {kMenu, true, 109, ""},   {kDialog, true, 103, ""},
        {kDialog, true, 161, ""},    {kString, true, 7, ""},   {kAccelerator, true, 109, ""},
    };
    for (const RawEntry& entry : rawEntries(data, size, kMaxEntries)) {
        if (entry.typeIsOrdinal && (entry.nameIsOrdinal || !entry.nameText.empty()))
            names.insert({entry.type, entry.nameIsOrdinal, entry.nameOrdinal, entry.nameText});
    }
    for (const auto& [type, isOrdinal, ordinal, text] : names)
        loadNamed(type, isOrdinal ? MAKEINTRESOURCEA(ordinal) : text.c_str());
}

void loadEveryResourceFromExactCopy(const uint8_t* bytes, size_t size)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
    if (size)
        std::memcpy(copy.get(), bytes, size);
    platform::useResourceBytes(size ? copy.get() : nullptr, size);
    loadEveryResource(copy.get(), size);
    platform::useModuleResources();
    platform::forgetSharedHandles();
}
