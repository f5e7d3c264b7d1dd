// LoadAcceleratorsA: 8-byte entries (flags, key, command, padding); the entry
// whose flags carry 0x80 is the last.
#include <memory>
#include <vector>

#include "platform/api/win32_functions.h"
#include "platform/resources/byte_reader.h"
#include "platform/resources/handle_cache.h"
#include "platform/resources/res_file.h"
#include "platform/resources/resource_records.h"

namespace {

// Turns accelerator resources into tables of ACCEL entries. LoadAcceleratorsA looks in the cache
// first, then finds and parses the resource and hands the table to the cache, which supplies the
// handle. programAccelerators parses every table the program holds and joins their entries,
// without touching the cache.
constexpr uint16_t kLastEntry = 0x80;

platform::res::HandleCache<HACCEL__>& tables()
{
    static platform::res::HandleCache<HACCEL__> cache;
    return cache;
}

std::unique_ptr<HACCEL__> parseTable(platform::res::ResourceSpan span)
{
    auto table = std::make_unique<HACCEL__>();
    platform::res::ByteReader r{span.data, span.size};
    for (;;) {
        uint16_t flags = r.u16();
        uint16_t key = r.u16();
        uint16_t command = r.u16();
        r.u16();
        // One check covers all four reads, because a read past the end yields zeros and leaves
        // `ok` false. A partial table is dropped whole.
        if (!r.ok)
            return nullptr;  // ran out before the last entry
        // The end marker is stripped from the stored flags: 0x8D is kept as 0x0D. Flag bits above
        // the low byte are cut off.
        table->entries.push_back(ACCEL{BYTE(flags & ~kLastEntry), key, command});
        if (flags & kLastEntry)
            return table;
    }
}

}  // namespace

HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR tableName)
{
    if (tableName == nullptr)
        return nullptr;
    platform::res::ResourceName name = platform::res::resourceName(tableName);
    if (HACCEL__* known = tables().find(name))
        return known;
    platform::res::ResourceSpan span;
    if (!platform::res::findProgramResource(LOWORD(RT_ACCELERATOR), name, &span))
        return nullptr;
    std::unique_ptr<HACCEL__> table = parseTable(span);
    // A table that fails to parse is not cached, so the next call looks it up and parses it again.
    return table ? tables().keep(name, std::move(table)) : nullptr;
}

std::vector<ACCEL> platform::programAccelerators()
{
    std::vector<ACCEL> entries;
    for (const platform::res::ResourceSpan& span :
         platform::res::findProgramResources(LOWORD(RT_ACCELERATOR))) {
        // A malformed table adds nothing, and the remaining tables are still read.
        if (const std::unique_ptr<HACCEL__> table = parseTable(span))
            entries.insert(entries.end(), table->entries.begin(), table->entries.end());
    }
    return entries;
}
