// Small helpers for the resource tests: the built .res file, little-endian
// reads, and .res buffers assembled from chosen entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

const Bytes& builtResFile();

uint16_t le16(const uint8_t* p);
uint32_t le32(const uint8_t* p);

struct ResEntry {
    uint16_t type;
    uint16_t id;
    Bytes data;
    uint16_t language = 0x0409;
};

// A .res file: the empty leading entry, then each entry with a 32-byte header.
Bytes buildRes(const std::vector<ResEntry>& entries);

// The data of one numbered resource of the built file (empty when missing).
Bytes builtResource(uint16_t type, uint16_t id);
