// LoadStringA: strings live in blocks of 16, block n holding the ids
// 16 * (n - 1) to 16 * n - 1, each a 16-bit length and that many UTF-16 units.
#include <algorithm>
#include <cstring>

#include "platform/api/win32_functions.h"
#include "platform/resources/byte_reader.h"
#include "platform/resources/res_file.h"
#include "platform/resources/text_encoding.h"

namespace {

bool findString(UINT id, std::u16string* out)
{
    platform::res::ResourceName block;
    block.isOrdinal = true;
    block.ordinal = uint16_t((id >> 4) + 1);
    platform::res::ResourceSpan span;
    if (id > 0xFFFF || !platform::res::findProgramResource(LOWORD(RT_STRING), block, &span))
        return false;
    platform::res::ByteReader r{span.data, span.size};
    for (UINT index = 0; index < (id & 15); ++index) {
        uint16_t length = r.u16();
        if (!r.skip(size_t(length) * 2))
            return false;
    }
    uint16_t length = r.u16();
    if (!r.has(size_t(length) * 2))
        return false;
    out->clear();
    for (uint16_t i = 0; i < length; ++i)
        out->push_back(char16_t(r.u16()));
    return length > 0;
}

}  // namespace

// Copies at most bufferMax - 1 characters and always terminates; returns the
// number copied, 0 when the string is missing or empty.
int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int bufferMax)
{
    if (buffer == nullptr || bufferMax <= 0)
        return 0;
    std::u16string wide;
    if (!findString(id, &wide)) {
        buffer[0] = '\0';
        return 0;
    }
    std::string text = platform::res::ansiFromUtf16(wide);
    size_t count = std::min(text.size(), size_t(bufferMax - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return int(count);
}
