// Any bytes as the program's whole .res file; every loader runs on them.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/load_every_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    loadEveryResourceFromExactCopy(data, size);
    return 0;
}
