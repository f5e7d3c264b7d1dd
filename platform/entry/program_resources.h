// The program's compiled .res, which the program links in
// (resources/embedded_resources.cpp) as it links WinMain: the entry hands it
// to the platform as the module's resources before WinMain runs, and so do
// tests and tools that run the program's code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/resources/resource_source.h"

extern "C" const uint8_t kelvarin_res_begin[];
extern "C" const uint8_t kelvarin_res_end[];

namespace platform {

inline void useProgramResources()
{
    setModuleResources(kelvarin_res_begin, size_t(kelvarin_res_end - kelvarin_res_begin));
}

}  // namespace platform
