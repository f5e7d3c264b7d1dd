// Writes the fuzzers' seed corpus from the built .res: the file itself, and
// the same file with each bitmap cut to its bottom two rows, so most
// mutations land in structure rather than in a megabyte of pixels.
//   make_resource_seeds BUILT.res OUTDIR
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/res_entries.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t get32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

bool write(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// A bitmap entry keeps its header and its first two rows (the bottom ones).
Bytes cutBitmaps(const Bytes& file)
{
    constexpr uint32_t kRows = 2;
    Bytes out;
    for (const RawEntry& e : rawEntries(file.data(), file.size(), 1000)) {
        Bytes entry(file.begin() + long(e.start), file.begin() + long(e.end()));
        const size_t dib = e.headerSize;
        if (e.typeIsOrdinal && e.type == 2 && e.dataSize >= 40) {
            const uint32_t infoSize = get32(entry, dib);
            const int32_t width = int32_t(get32(entry, dib + 4));
            const int32_t height = int32_t(get32(entry, dib + 8));
            const uint32_t bitCount = get32(entry, dib + 14) & 0xFFFF;
            const size_t stride = (size_t(width > 0 ? width : 0) * bitCount + 31) / 32 * 4;
            const size_t dataSize = infoSize + stride * kRows;
            if (infoSize >= 40 && dataSize <= e.dataSize) {
                put32(entry, dib + 8, uint32_t(height < 0 ? -int32_t(kRows) : int32_t(kRows)));
                put32(entry, dib + 20, uint32_t(stride * kRows));
                put32(entry, 0, uint32_t(dataSize));
                entry.resize(e.headerSize + dataSize);
            }
        }
        out.insert(out.end(), entry.begin(), entry.end());
        while (out.size() % 4)
            out.push_back(0);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_resource_seeds BUILT.res OUTDIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (file.empty()) {
        std::fprintf(stderr, "make_resource_seeds: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string dir = argv[2];
    if (!write(dir + "/built.res", file) || !write(dir + "/small-bitmaps.res", cutBitmaps(file))) {
        std::fprintf(stderr, "make_resource_seeds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
