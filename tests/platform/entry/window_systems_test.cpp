// The start-up's choice of window system from the KELVARIN_WINDOW_SYSTEM hint.
#include <gtest/gtest.h>

#include <string>

#include "platform/entry/window_systems.h"

namespace {

TEST(WindowSystemChoice, NoHintMeansQtAndOnlyKnownNamesAreChosen)
{
    struct Case {
        const char* hint;
        const char* chosen;  // null: none
    };
    const Case cases[] = {
        {nullptr, "qt"},       {"", "qt"},       {"qt", "qt"}, {"Qt", nullptr}, {"qt ", nullptr},
        {"scripted", nullptr}, {"x11", nullptr},
    };
    for (const Case& c : cases) {
        const platform::WindowSystemChoice* choice = platform::chooseWindowSystem(c.hint);
        const std::string hint = c.hint ? c.hint : "(none)";
        if (!c.chosen) {
            EXPECT_EQ(choice, nullptr) << hint;
            continue;
        }
        ASSERT_NE(choice, nullptr) << hint;
        EXPECT_STREQ(choice->name, c.chosen) << hint;
    }
    EXPECT_EQ(platform::windowSystemNames(), "qt");
}

TEST(WindowSystemChoice, EveryChoiceMakesAWindowSystem)
{
    ASSERT_FALSE(platform::windowSystemChoices().empty());
    for (const platform::WindowSystemChoice& choice : platform::windowSystemChoices())
        EXPECT_NE(choice.create(), nullptr) << choice.name;
}

}  // namespace
