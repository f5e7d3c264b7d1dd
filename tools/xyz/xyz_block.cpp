// One molecule as an XYZ block: element symbols, coordinates and the comment line.
#include "tools/xyz/xyz_block.h"

#include <charconv>

namespace {

struct Renamed {
    char letter;
    const char* symbol;
    const char* note;
};

const Renamed kRenamed[] = {
    {'X', "Na", "X written as Na: a sodium ion"},
    {'Y', "O", "Y written as O: a bound water's oxygen"},
};

}  // namespace

std::string xyzSymbol(char letter)
{
    for (const Renamed& renamed : kRenamed) {
        if (renamed.letter == letter)
            return renamed.symbol;
    }
    return std::string(1, letter);
}

std::string xyzNumber(double value)
{
    // The shortest fixed form of any double fits: at most 309 digits before
    // the point, or 17 significant ones within the first 340 after it.
    char text[400];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

std::string xyzComment(const Molecule& molecule)
{
    std::string notes;
    for (const Renamed& renamed : kRenamed) {
        for (int32_t i = 0; i < molecule.atomCount; ++i) {
            if (molecule.elements[i] == renamed.letter) {
                notes += (notes.empty() ? "" : "; ") + std::string(renamed.note);
                break;
            }
        }
    }
    return notes.empty() ? molecule.name : std::string(molecule.name) + " (" + notes + ")";
}
