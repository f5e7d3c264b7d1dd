// Runs every resource loader of the platform layer on the current resource
// source: for the program's own resource names, and for every ordinal or
// ASCII name that the given .res bytes hold.
#pragma once

#include <cstddef>
#include <cstdint>

void loadEveryResource(const uint8_t* data, size_t size);

// Copies `bytes` into a heap block of exactly their size, makes that the
// resource source, loads everything, and then restores the embedded
// resources and forgets the handles loaded from the copy.
void loadEveryResourceFromExactCopy(const uint8_t* bytes, size_t size);
