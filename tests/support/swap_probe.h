/* The record the preloaded swap probe keeps in the file KELVARIN_SWAP_PROBE
 * names, mapped by the probe and by whoever reads it; plain C, so that the
 * probe and a C++ reader share it. */
#pragma once

#include <stdint.h>

struct SwapProbeRecord {
    int64_t firstSwapNs; /* CLOCK_MONOTONIC */
    int64_t lastSwapNs;
    int64_t swapCount;
};
