#include "tests/support/fake_clock.h"

#include "platform/system/clock.h"

namespace {

DWORD fakeNow = 0;

DWORD readFake()
{
    return fakeNow;
}

}  // namespace

FakeClock::FakeClock(DWORD now)
{
    fakeNow = now;
    platform::setClockSource(readFake);
}

FakeClock::~FakeClock()
{
    platform::setClockSource(nullptr);
}

void FakeClock::set(DWORD now)
{
    fakeNow = now;
}
