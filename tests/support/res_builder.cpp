#include "tests/support/res_builder.h"

#include <fstream>
#include <iterator>

#include "platform/resources/res_file.h"

const Bytes& builtResFile()
{
    static const Bytes bytes = [] {
        std::ifstream in(KELVARIN_RES_FILE, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t* p)
{
    return uint32_t(le16(p)) | uint32_t(le16(p + 2)) << 16;
}

namespace {

void put16(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(Bytes& out, uint32_t v)
{
    put16(out, uint16_t(v));
    put16(out, uint16_t(v >> 16));
}

void putEntry(Bytes& out, uint16_t type, uint16_t id, const Bytes& data, uint16_t language)
{
    put32(out, uint32_t(data.size()));
    put32(out, 32);
    put16(out, 0xFFFF);
    put16(out, type);
    put16(out, 0xFFFF);
    put16(out, id);
    put32(out, 0);
    put16(out, 0x1030);
    put16(out, language);
    put32(out, 0);
    put32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    while (out.size() % 4)
        out.push_back(0);
}

}  // namespace

Bytes buildRes(const std::vector<ResEntry>& entries)
{
    Bytes out;
    putEntry(out, 0, 0, {}, 0);
    for (const ResEntry& e : entries)
        putEntry(out, e.type, e.id, e.data, e.language);
    return out;
}

Bytes builtResource(uint16_t type, uint16_t id)
{
    platform::res::ResourceName name;
    name.isOrdinal = true;
    name.ordinal = id;
    platform::res::ResourceSpan span;
    const Bytes& file = builtResFile();
    if (!platform::res::findResource({file.data(), file.size()}, type, name, &span))
        return {};
    return Bytes(span.data, span.data + span.size);
}
