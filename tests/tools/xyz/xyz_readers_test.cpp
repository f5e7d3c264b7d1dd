// Chemistry tools read what kelvarin-xyz writes, every block of it.
#include <gtest/gtest.h>

#include <string>

#include "molecules/molecule_table.h"
#include "tests/support/child_process.h"

namespace {

TEST(XyzReaders, RdkitAndOpenBabelReadEveryBlock)
{
    child::Scratch scratch;
    const child::Outcome written =
        child::runScript(std::string(KELVARIN_XYZ) + " > table.xyz", scratch.path());
    // Stops here if the writer failed, so that the readers are not run on an incomplete table.xyz.
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const child::Outcome read =
        child::runScript(std::string("/usr/bin/python3 ") + KELVARIN_XYZ_READERS + " table.xyz " +
                             std::to_string(kMoleculeCount),
                         scratch.path());
    EXPECT_EQ(read.exitCode, 0) << read.out << read.err;
    // The whole output has to match, so an extra warning on stdout fails too. The count comes from
    // kMoleculeCount, as in the command, and follows the table when it grows.
    EXPECT_EQ(read.out,
              "RDKit and Open Babel read all " + std::to_string(kMoleculeCount) + " blocks\n");
}

}  // namespace
