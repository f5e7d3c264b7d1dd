// Halving rounded toward minus infinity, as an arithmetic shift right by one
// does: 153 gives 76, -3 gives -2. Centring rules use it for odd differences.
#pragma once

#include <cstdint>

inline int64_t halveDown(int64_t value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}
