// The program's compiled .res, which the program links in
// (resources/embedded_resources.cpp) as it links WinMain: the entry hands it
// to the platform as the module's resources before WinMain runs, and so do
// tests and tools that run the program's code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/resources/resource_source.h"

extern "C" const uint8_t kelvarin_res_begin[];
#if defined(__EMSCRIPTEN__)
// The page's build embeds them as an array and its size (cmake/embed_bytes.cmake).
extern "C" const size_t kelvarin_res_size;
#else
extern "C" const uint8_t kelvarin_res_end[];
#endif

namespace platform {

inline void useProgramResources()
{
#if defined(__EMSCRIPTEN__)
    setModuleResources(kelvarin_res_begin, kelvarin_res_size);
#else
    setModuleResources(kelvarin_res_begin, size_t(kelvarin_res_end - kelvarin_res_begin));
#endif
}

}  // namespace platform
