// Lookup in a compiled .res file: a sequence of entries, each a header (data
// size, header size, type, name, language, ...) followed by its data, every
// entry starting on a 4-byte boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/win32_types.h"
#include "platform/resources/resource_source.h"

namespace platform::res {

// A resource name as the API takes it: a number, or a string compared
// without regard to case ("#123" is the number 123).
struct ResourceName {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::string text;  // upper case
};

ResourceName resourceName(LPCSTR name);

struct ResourceSpan {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The data of the resource of this type and name, preferring language 0x0409;
// false when it is missing or the file is malformed before it is reached.
bool findResource(ResourceBytes file, uint16_t type, const ResourceName& name, ResourceSpan* out);

// The same in the program's current resources.
bool findProgramResource(uint16_t type, const ResourceName& name, ResourceSpan* out);

// The data of every resource of this type in the program's current
// resources, in file order.
std::vector<ResourceSpan> findProgramResources(uint16_t type);

}  // namespace platform::res
