// Where the resource reader takes its .res bytes from: the module's resources,
// which the program's entry hands over at start, or for tests any other
// buffer (malformed ones included).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct ResourceBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

ResourceBytes currentResourceBytes();

// The module's resources, read from now on; until the entry hands them over
// there are none and every load fails. The bytes must outlive the process.
void setModuleResources(const uint8_t* data, size_t size);

// Tests only. The buffer must outlive its use; icons and accelerator tables
// already loaded stay valid, later loads read the new bytes.
void useResourceBytes(const uint8_t* data, size_t size);
// Back to the module's resources.
void useModuleResources();

// Changes whenever the source changes, so cached handles are per source.
unsigned resourceSourceGeneration();

// Tests only. Frees every icon and accelerator table loaded so far, so a run
// that switches sources a million times does not keep them all; handles
// loaded before are invalid afterwards.
void forgetSharedHandles();

// Called by each cache of shared handles once, to be emptied by forgetSharedHandles.
void registerSharedHandleCache(void (*forget)(void* cache), void* cache);

}  // namespace platform
