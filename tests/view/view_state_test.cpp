// The view state's start and the selection of the current molecule.
#include <gtest/gtest.h>

#include "molecules/molecule_table.h"
#include "view/view_state.h"

namespace {

// Taken during static initialisation, before any test can select an entry.
const Molecule* const currentAtStart = viewState.currentMolecule;

TEST(SelectMolecule, StartsAtEntryZero)
{
    ASSERT_EQ(currentAtStart, &MoleculeTable[0]);
    EXPECT_STREQ(currentAtStart->name, "Phosphatidyl Ethanolamine Phospholipid");
    EXPECT_EQ(currentAtStart->atomCount, 104);
}

TEST(SelectMolecule, ChangesOnlyTheCurrentEntry)
{
    const ViewState saved = viewState;
    viewState.yaw = 12.5;
    viewState.pitch = 300.25;
    viewState.distance = -42.0;
    for (int index : {7, 7, 0, 13}) {
        selectMolecule(index);
        EXPECT_EQ(viewState.currentMolecule, &MoleculeTable[index]);
        EXPECT_EQ(viewState.yaw, 12.5);
        EXPECT_EQ(viewState.pitch, 300.25);
        EXPECT_EQ(viewState.distance, -42.0);
        EXPECT_EQ(viewState.roomOrigin, saved.roomOrigin);
    }
    viewState = saved;
}

}  // namespace
