// The main of test programs that run the program's code: like the program's
// entry, it hands the program's resources to the platform before anything
// runs.
#include <gtest/gtest.h>

#include "platform/entry/program_resources.h"

int main(int argc, char** argv)
{
    platform::useProgramResources();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
