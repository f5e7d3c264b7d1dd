#include "molecules/molecule_table.h"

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

constexpr int kLettersAtPhosphatidylEthanolamine = 0;
constexpr int kLettersAtPhosphatidylCholine = 104;
constexpr int kLettersAtUrea = 215;
constexpr int kLettersAtWater = 223;
constexpr int kLettersAtHyaluronicAcid = 226;
constexpr int kLettersAtSucrose = 398;
constexpr int kLettersAtOleicAcid = 443;
constexpr int kLettersAtCholesterol = 500;
constexpr int kLettersAtPalmiticAcid = 573;
constexpr int kLettersAtLinoleicAcid = 626;
constexpr int kLettersAtVitaminC = 678;
constexpr int kLettersAtAldosterone = 698;
constexpr int kLettersAtTriglyceride = 752;
constexpr int kLettersAtVitaminE = 925;

}  // namespace

const Molecule MoleculeTable[kMoleculeCount] = {
    constructMolecule("Phosphatidyl Ethanolamine Phospholipid", 104, kPhosphatidylEthanolamineAtoms, kLetters + kLettersAtPhosphatidylEthanolamine),
    constructMolecule("Phosphatidyl Choline Phospholipid", 111, kPhosphatidylCholineAtoms, kLetters + kLettersAtPhosphatidylCholine),
    constructMolecule("Urea", 8, kUreaAtoms, kLetters + kLettersAtUrea),
    constructMolecule("Water", 3, kWaterAtoms, kLetters + kLettersAtWater),
    constructMolecule("Hyaluronic Acid", 172, kHyaluronicAcidAtoms, kLetters + kLettersAtHyaluronicAcid),
    constructMolecule("Sucrose", 45, kSucroseAtoms, kLetters + kLettersAtSucrose),
    constructMolecule("Oleic Acid", 57, kOleicAcidAtoms, kLetters + kLettersAtOleicAcid),
    constructMolecule("Cholesterol", 73, kCholesterolAtoms, kLetters + kLettersAtCholesterol),
    constructMolecule("Palmitic Acid", 53, kPalmiticAcidAtoms, kLetters + kLettersAtPalmiticAcid),
    constructMolecule("Linoleic Acid", 52, kLinoleicAcidAtoms, kLetters + kLettersAtLinoleicAcid),
    constructMolecule("Vitamin C", 20, kVitaminCAtoms, kLetters + kLettersAtVitaminC),
    constructMolecule("Aldosterone", 54, kAldosteroneAtoms, kLetters + kLettersAtAldosterone),
    constructMolecule("Triglyceride", 173, kTriglycerideAtoms, kLetters + kLettersAtTriglyceride),
    constructMolecule("Vitamin E", 81, kVitaminEAtoms, kLetters + kLettersAtVitaminE),
};
