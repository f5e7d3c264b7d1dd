#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "molecules/molecule_table.h"
#include "tests/support/child_process.h"
#include "tools/xyz/xyz_block.h"

namespace {

TEST(XyzExport, ReadsBackAsTheSameTable)
{
    child::Outcome run = child::runScript(KELVARIN_XYZ_PATH, "");
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::FILE* output = fmemopen(run.out.data(), run.out.size(), "r");
    ASSERT_NE(output, nullptr);
    for (const Molecule& molecule : MoleculeTable) {
        int count = 0;
        ASSERT_EQ(std::fscanf(output, "%d ", &count), 1);
        EXPECT_EQ(count, molecule.atomCount);
        char comment[256] = {};
        ASSERT_NE(std::fgets(comment, sizeof comment, output), nullptr);
        EXPECT_EQ(std::string(comment), xyzComment(molecule) + "\n");
        for (int32_t i = 0; i < molecule.atomCount; ++i) {
            char symbol[4] = {};
            double x = 0, y = 0, z = 0;
            ASSERT_EQ(std::fscanf(output, " %3s %lf %lf %lf", symbol, &x, &y, &z), 4);
            EXPECT_EQ(symbol, xyzSymbol(molecule.elements[i]));
            EXPECT_EQ(x, molecule.atoms[i].x);
            EXPECT_EQ(y, molecule.atoms[i].y);
            EXPECT_EQ(z, molecule.atoms[i].z);
        }
    }
    char rest = 0;
    EXPECT_EQ(std::fscanf(output, " %c", &rest), EOF);
    std::fclose(output);
}

}  // namespace
