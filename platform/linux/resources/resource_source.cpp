#include "platform/linux/resources/resource_source.h"

#include <utility>
#include <vector>

// Defined by resources/embedded_resources.cpp around the compiled .res.
extern "C" const uint8_t kelvarin_res_begin[];
extern "C" const uint8_t kelvarin_res_end[];

namespace platform {
namespace {

ResourceBytes embeddedBytes()
{
    return {kelvarin_res_begin, size_t(kelvarin_res_end - kelvarin_res_begin)};
}

ResourceBytes source = embeddedBytes();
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

void useEmbeddedResources()
{
    source = embeddedBytes();
    ++generation;
}

unsigned resourceSourceGeneration()
{
    return generation;
}

namespace {

std::vector<std::pair<void (*)(void*), void*>>& sharedHandleCaches() {
    static std::vector<std::pair<void (*)(void*), void*>> caches;
    return caches;
}

}  // namespace

void registerSharedHandleCache(void (*forget)(void* cache), void* cache) {
    sharedHandleCaches().emplace_back(forget, cache);
}

void forgetSharedHandles() {
    for (const auto& [forget, cache] : sharedHandleCaches()) forget(cache);
}

}  // namespace platform
