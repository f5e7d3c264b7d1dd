// A settable clock behind timeGetTime for as long as the object lives.
#pragma once

#include "platform/win32.h"

class FakeClock {
public:
    explicit FakeClock(DWORD now = 0);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void set(DWORD now);
};
