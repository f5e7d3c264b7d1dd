// Any bytes as a .res file, each of whose entries in turn is moved to the end
// of the file with no padding after its data: a loader that reads one byte
// past that resource's payload reads past the buffer, which AddressSanitizer
// reports, where in the file as written it would read the next entry.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/load_every_resource.h"
#include "tests/fuzz/res_entries.h"

namespace {

constexpr size_t kMaxEntries = 32;

void append(std::vector<uint8_t>& out, const uint8_t* data, const RawEntry& entry, bool pad)
{
    out.insert(out.end(), data + entry.start, data + entry.end());
    while (pad && out.size() % 4)
        out.push_back(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<RawEntry> entries = rawEntries(data, size, kMaxEntries);
    std::vector<uint8_t> file;
    for (size_t last = 0; last < entries.size(); ++last) {
        file.clear();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i != last)
                append(file, data, entries[i], true);
        }
        append(file, data, entries[last], false);
        loadEveryResourceFromExactCopy(file.data(), file.size());
    }
    return 0;
}
