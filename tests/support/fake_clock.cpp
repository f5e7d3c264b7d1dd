#include "tests/support/fake_clock.h"

#include "platform/linux/clock.h"

namespace {
DWORD fakeNow = 0;
DWORD readFake() { return fakeNow; }
}  // namespace

void fake_clock::install(DWORD now)
{
    fakeNow = now;
    platform::setClockSource(readFake);
}

void fake_clock::set(DWORD now)
{
    fakeNow = now;
}

void fake_clock::uninstall()
{
    platform::setClockSource(nullptr);
}
