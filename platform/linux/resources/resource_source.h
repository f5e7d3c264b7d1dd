// Where the resource reader takes its .res bytes from: the program's embedded
// resources, or for tests any other buffer (malformed ones included).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct ResourceBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

ResourceBytes currentResourceBytes();

// Tests only. The buffer must outlive its use; icons and accelerator tables
// already loaded stay valid, later loads read the new bytes.
void useResourceBytes(const uint8_t* data, size_t size);
void useEmbeddedResources();

// Changes whenever the source changes, so cached handles are per source.
unsigned resourceSourceGeneration();

}  // namespace platform
