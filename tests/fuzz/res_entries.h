// The entries of a .res buffer as the fuzz harnesses see them, read with the
// same framing rules as the reader: a header of at least 32 bytes, then the
// data, the next entry on the next 4-byte boundary. Reading stops at the first
// entry that does not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RawEntry {
    size_t start = 0;  // of the header
    size_t headerSize = 0;
    size_t dataSize = 0;
    bool typeIsOrdinal = false;
    uint16_t type = 0;
    bool nameIsOrdinal = false;
    uint16_t nameOrdinal = 0;
    std::string nameText;  // ASCII names only; empty when not ASCII

    size_t end() const { return start + headerSize + dataSize; }
};

std::vector<RawEntry> rawEntries(const uint8_t* data, size_t size, size_t maxEntries);
