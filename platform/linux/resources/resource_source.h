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

// Tests only. Frees every icon and accelerator table loaded so far, so a run
// that switches sources a million times does not keep them all; handles
// loaded before are invalid afterwards.
void forgetSharedHandles();

// Called by each cache of shared handles once, to be emptied by forgetSharedHandles.
void registerSharedHandleCache(void (*forget)(void* cache), void* cache);

}  // namespace platform
