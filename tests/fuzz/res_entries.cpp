#include "tests/fuzz/res_entries.h"

#include "platform/resources/byte_reader.h"

namespace {

std::string asciiName(const std::u16string& text)
{
    std::string name;
    for (char16_t c : text) {
        if (c == 0 || c >= 0x80)
            return {};
        name.push_back(char(c));
    }
    return name;
}

}  // namespace

std::vector<RawEntry> rawEntries(const uint8_t* data, size_t size, size_t maxEntries)
{
    std::vector<RawEntry> entries;
    size_t pos = 0;
    while (entries.size() < maxEntries && size - pos >= 32) {
        platform::res::ByteReader header{data + pos, size - pos};
        RawEntry entry;
        entry.start = pos;
        entry.dataSize = header.u32();
        entry.headerSize = header.u32();
        if (entry.headerSize < 32 || entry.headerSize > header.size ||
            entry.dataSize > header.size - entry.headerSize)
            break;
        header.size = entry.headerSize;
        const platform::res::NameOrOrdinal type = platform::res::readNameOrOrdinal(header);
        const platform::res::NameOrOrdinal name = platform::res::readNameOrOrdinal(header);
        if (!header.ok)
            break;
        entry.typeIsOrdinal = type.isOrdinal;
        entry.type = type.ordinal;
        entry.nameIsOrdinal = name.isOrdinal;
        entry.nameOrdinal = name.ordinal;
        if (name.present && !name.isOrdinal)
            entry.nameText = asciiName(name.text);
        entries.push_back(entry);
        const size_t next = (entry.end() + 3) & ~size_t(3);
        if (next > size)
            break;
        pos = next;
    }
    return entries;
}
