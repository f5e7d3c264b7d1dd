// The platform layer's one path for failure reasons: the last one kept,
// printed on stderr only when KELVARIN_DEBUG asks for it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/system/diagnostics.h"

namespace {

// Sets KELVARIN_DEBUG for one scope and puts back what was there.
class DebugVariable {
public:
    // A null value removes the variable instead of setting it to "", so a test can tell unset from
    // empty.
    explicit DebugVariable(const char* value)
    {
        // The old value is copied before setenv or unsetenv runs, because a later change to the
        // environment may invalidate the pointer getenv returned.
        if (const char* old = getenv(kName))
            saved_ = old;
        if (value)
            setenv(kName, value, 1);
        else
            unsetenv(kName);
    }
    ~DebugVariable()
    {
        if (saved_)
            setenv(kName, saved_->c_str(), 1);
        else
            unsetenv(kName);
    }

private:
    static constexpr const char* kName = "KELVARIN_DEBUG";
    // Empty when the variable was unset. A variable that was set to "" is kept as an empty string
    // and restored as set.
    std::optional<std::string> saved_;
};

TEST(Diagnostics, TheLastReasonIsKeptUntilCleared)
{
    DebugVariable quiet(nullptr);
    platform::clearFailure();
    EXPECT_EQ(platform::lastFailure(), "");
    platform::reportFailure("first: %d of %s", 1, "two");
    EXPECT_EQ(platform::lastFailure(), "first: 1 of two");
    platform::reportFailure("second");
    EXPECT_EQ(platform::lastFailure(), "second");
    // 5000 characters plus a trailing "!" show that a long reason is kept whole: a cut anywhere
    // would lose at least the "!".
    const std::string longReason(5000, 'x');
    platform::reportFailure("%s!", longReason.c_str());
    EXPECT_EQ(platform::lastFailure(), longReason + "!");
    platform::clearFailure();
    EXPECT_EQ(platform::lastFailure(), "");
}

TEST(Diagnostics, PrintedOnStderrOnlyWhenKelvarinDebugAsks)
{
    struct Case {
        const char* value;  // null: unset
        bool printed;
    };
    // Both "" and "0" count as off, just like unset; "1" and "yes" turn printing on.
    const Case cases[] = {
        {nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true},
    };
    for (const Case& c : cases) {
        DebugVariable debug(c.value);
        testing::internal::CaptureStderr();
        platform::reportFailure("no display %d", 7);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, c.printed ? "kelvarin: no display 7\n" : "")
            << "KELVARIN_DEBUG=" << (c.value ? c.value : "(unset)");
        // The reason is kept whether or not it was printed.
        EXPECT_EQ(platform::lastFailure(), "no display 7");
    }
}

TEST(Diagnostics, PrintedUnderTheNameOfTheProgramThatSetsOne)
{
    DebugVariable debug("1");
    platform::setDiagnosticsProgram("kelvarin-snapshot");
    testing::internal::CaptureStderr();
    platform::reportFailure("no offscreen GL");
    const std::string printed = testing::internal::GetCapturedStderr();
    // The program name outlives this test, and the test above expects the "kelvarin: " prefix, so
    // the name is put back here.
    platform::setDiagnosticsProgram("kelvarin");
    EXPECT_EQ(printed, "kelvarin-snapshot: no offscreen GL\n");
}

}  // namespace
