#include "molecules/molecule_table.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "molecules/molecule_positions.h"

namespace {

// All letters back to back: each entry's letters are directly followed by the
// next entry's, so no reader can rely on a terminator after them.
constexpr char kLetters[] =
    "PNOOOOCCCCCOOCCCCCCCCCCCCOOCCCCCCCCCCCCCCOOHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"
    "PNOOOOCCCCCOOCCCCCCCCCCCCOOCCCCCCCCCCCCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHCHHCHHCHHCHHCHHCHHHCHHCHHHCHHHCHHHCHHH"
    "NCONHHHH"
    "OHH"
    "CCCCCCOOOOOOHHHHHCCCCCCOOOOHHHHHHHNCCOHHHXCCCCCCOOOOOOHHHHHCCCCCCOOOOHHHHHHHNCCOHHHXCCCCCCOOOOOOHHHHHCCCCCCOOOOHHHHHHHNCCOHHHXCCCCCCOOOOOOHHHHHCCCCCCOOOOHHHHHHHNCCOHHHXYYYY"
    "CHOCHCHCHCHOHCHHOHOHOOHCHCHCOCHOHOHCHHOHCHHOH"
    "CCCCCCCCCCCCCCCCCOOCCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"
    "CCCCCCCCCCCCCCCCCCCCCCCCCCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHCOH"
    "CCCCCCCCCCCCCCCCCOOHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"
    "CCCCCCCCCCCCCCCCCOOCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"
    "OCCOCCOCOCOOHHHHHHHH"
    "CCCCCCCCCCCCCCCCCCCOCOCOOOHHHHHHHHHHHHHHHHHHHHHHHHHHHH"
    "CCCCCCCCCCCCCCCCCCOOCCCOCOCCCCCCCCCCCCCCCCCOCOCCCCCCCCCCCCCCCCCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"
    "CCCCCCCCCOOCCCCCCCCCCCCCCCCCCCCHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH";

// An entry's atom count is its position array's length.
template <size_t N>
constexpr int32_t atomCount(const AtomPosition (&atoms)[N])
{
    return static_cast<int32_t>(std::size(atoms));
}

// Each entry's letters start where the previous entry's end.
constexpr int32_t kLettersAtPhosphatidylEthanolamine = 0;
constexpr int32_t kLettersAtPhosphatidylCholine =
    kLettersAtPhosphatidylEthanolamine + atomCount(kPhosphatidylEthanolamineAtoms);
constexpr int32_t kLettersAtUrea =
    kLettersAtPhosphatidylCholine + atomCount(kPhosphatidylCholineAtoms);
constexpr int32_t kLettersAtWater = kLettersAtUrea + atomCount(kUreaAtoms);
constexpr int32_t kLettersAtHyaluronicAcid = kLettersAtWater + atomCount(kWaterAtoms);
constexpr int32_t kLettersAtSucrose = kLettersAtHyaluronicAcid + atomCount(kHyaluronicAcidAtoms);
constexpr int32_t kLettersAtOleicAcid = kLettersAtSucrose + atomCount(kSucroseAtoms);
constexpr int32_t kLettersAtCholesterol = kLettersAtOleicAcid + atomCount(kOleicAcidAtoms);
constexpr int32_t kLettersAtPalmiticAcid = kLettersAtCholesterol + atomCount(kCholesterolAtoms);
constexpr int32_t kLettersAtLinoleicAcid = kLettersAtPalmiticAcid + atomCount(kPalmiticAcidAtoms);
constexpr int32_t kLettersAtVitaminC = kLettersAtLinoleicAcid + atomCount(kLinoleicAcidAtoms);
constexpr int32_t kLettersAtAldosterone = kLettersAtVitaminC + atomCount(kVitaminCAtoms);
constexpr int32_t kLettersAtTriglyceride = kLettersAtAldosterone + atomCount(kAldosteroneAtoms);
constexpr int32_t kLettersAtVitaminE = kLettersAtTriglyceride + atomCount(kTriglycerideAtoms);
static_assert(kLettersAtVitaminE + atomCount(kVitaminEAtoms) == sizeof kLetters - 1,
              "the letters are exactly those of the fourteen entries");

}  // namespace

const Molecule MoleculeTable[kMoleculeCount] = {
    constructMolecule("Phosphatidyl Ethanolamine Phospholipid",
                      atomCount(kPhosphatidylEthanolamineAtoms), kPhosphatidylEthanolamineAtoms,
                      kLetters + kLettersAtPhosphatidylEthanolamine),
    constructMolecule("Phosphatidyl Choline Phospholipid", atomCount(kPhosphatidylCholineAtoms),
                      kPhosphatidylCholineAtoms, kLetters + kLettersAtPhosphatidylCholine),
    constructMolecule("Urea", atomCount(kUreaAtoms), kUreaAtoms, kLetters + kLettersAtUrea),
    constructMolecule("Water", atomCount(kWaterAtoms), kWaterAtoms, kLetters + kLettersAtWater),
    constructMolecule("Hyaluronic Acid", atomCount(kHyaluronicAcidAtoms),
                      kHyaluronicAcidAtoms, kLetters + kLettersAtHyaluronicAcid),
    constructMolecule("Sucrose", atomCount(kSucroseAtoms),
                      kSucroseAtoms, kLetters + kLettersAtSucrose),
    constructMolecule("Oleic Acid", atomCount(kOleicAcidAtoms),
                      kOleicAcidAtoms, kLetters + kLettersAtOleicAcid),
    constructMolecule("Cholesterol", atomCount(kCholesterolAtoms),
                      kCholesterolAtoms, kLetters + kLettersAtCholesterol),
    constructMolecule("Palmitic Acid", atomCount(kPalmiticAcidAtoms),
                      kPalmiticAcidAtoms, kLetters + kLettersAtPalmiticAcid),
    constructMolecule("Linoleic Acid", atomCount(kLinoleicAcidAtoms),
                      kLinoleicAcidAtoms, kLetters + kLettersAtLinoleicAcid),
    constructMolecule("Vitamin C", atomCount(kVitaminCAtoms),
                      kVitaminCAtoms, kLetters + kLettersAtVitaminC),
    constructMolecule("Aldosterone", atomCount(kAldosteroneAtoms),
                      kAldosteroneAtoms, kLetters + kLettersAtAldosterone),
    constructMolecule("Triglyceride", atomCount(kTriglycerideAtoms),
                      kTriglycerideAtoms, kLetters + kLettersAtTriglyceride),
    constructMolecule("Vitamin E", atomCount(kVitaminEAtoms),
                      kVitaminEAtoms, kLetters + kLettersAtVitaminE),
};
