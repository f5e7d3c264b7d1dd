// Bounds-checked little-endian reading of resource data. A read past the end
// sets `ok` to false and yields zeros, so parsers check `ok` once at the end
// of each record instead of after every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::res {

struct ByteReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;  // never beyond size
    bool ok = true;

    bool has(size_t count) const { return ok && count <= size - pos; }

    bool skip(size_t count)
    {
        if (!has(count))
            return fail();
        pos += count;
        return true;
    }

    uint8_t u8()
    {
        if (!has(1))
            return fail(), 0;
        return data[pos++];
    }

    uint16_t u16()
    {
        if (!has(2))
            return fail(), 0;
        uint16_t v = uint16_t(data[pos] | data[pos + 1] << 8);
        pos += 2;
        return v;
    }

    uint32_t u32()
    {
        if (!has(4))
            return fail(), 0;
        uint32_t v = uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 |
                     uint32_t(data[pos + 2]) << 16 | uint32_t(data[pos + 3]) << 24;
        pos += 4;
        return v;
    }

    int16_t s16() { return int16_t(u16()); }
    int32_t s32() { return int32_t(u32()); }

    // Records start on 4-byte boundaries counted from the start of `data`; a
    // boundary beyond the end is clamped so a record that ends the data is fine.
    void alignTo4()
    {
        size_t aligned = (pos + 3) & ~size_t(3);
        pos = aligned < size ? aligned : size;
    }

    // A NUL-terminated UTF-16 string; fails when the terminator is missing.
    std::u16string wideString()
    {
        std::u16string text;
        for (;;) {
            char16_t c = char16_t(u16());
            if (!ok || c == 0)
                return text;
            text.push_back(c);
        }
    }

    bool fail()
    {
        ok = false;
        return false;
    }
};

// A name-or-ordinal field of the compiled formats: 0x0000 for none, 0xFFFF
// followed by a 16-bit number, or a NUL-terminated UTF-16 string.
struct NameOrOrdinal {
    bool present = false;
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::u16string text;
};

inline NameOrOrdinal readNameOrOrdinal(ByteReader& r)
{
    NameOrOrdinal field;
    if (!r.has(2))
        return r.fail(), field;
    uint16_t first = uint16_t(r.data[r.pos] | r.data[r.pos + 1] << 8);
    if (first == 0x0000) {
        r.pos += 2;
    } else if (first == 0xFFFF) {
        r.pos += 2;
        field.present = true;
        field.isOrdinal = true;
        field.ordinal = r.u16();
    } else {
        field.present = true;
        field.text = r.wideString();
    }
    return field;
}

}  // namespace platform::res
