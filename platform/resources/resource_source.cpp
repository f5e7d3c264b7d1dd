// The .res bytes the reader takes resources from, and the caches that follow them.
#include "platform/resources/resource_source.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

// Holds two views of bytes owned elsewhere: the module's own, and the source that lookups read
// now. Switching the source raises the generation, even when the bytes are the same, so handles
// cached under the old number are no longer found but stay allocated until forgetSharedHandles
// runs.
ResourceBytes moduleBytes;
ResourceBytes source;
unsigned generation = 0;

}  // namespace

ResourceBytes currentResourceBytes()
{
    return source;
}

void useResourceBytes(const uint8_t* data, size_t size)
{
    source = {data, data ? size : 0};
    ++generation;
}

void setModuleResources(const uint8_t* data, size_t size)
{
    moduleBytes = {data, data ? size : 0};
    useModuleResources();
}

void useModuleResources()
{
    source = moduleBytes;
    ++generation;
}

unsigned resourceSourceGeneration()
{
    return generation;
}

namespace {

std::vector<std::pair<void (*)(void*), void*>>& sharedHandleCaches()
{
    // Built on first use, so a cache can register even during static initialisation.
    static std::vector<std::pair<void (*)(void*), void*>> caches;
    return caches;
}

}  // namespace

void registerSharedHandleCache(void (*forget)(void* cache), void* cache)
{
    sharedHandleCaches().emplace_back(forget, cache);
}

void forgetSharedHandles()
{
    for (const auto& [forget, cache] : sharedHandleCaches())
        forget(cache);
}

}  // namespace platform
