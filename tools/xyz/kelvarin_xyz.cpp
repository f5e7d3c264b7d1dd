// Writes the built-in molecules to standard output as XYZ, one block per
// table entry, so that chemistry tools and other viewers can check them.
// Each atom has its element symbol; the comment line names the molecule.
// Coordinates are plain decimals that read back as the same doubles.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "molecules/molecule_table.h"
#include "platform/entry/command_line.h"
#include "tools/xyz/xyz_block.h"

namespace {

const char* const kProgram = "kelvarin-xyz";
const char* const kVersion = "kelvarin-xyz (Kelvarin) " KELVARIN_VERSION "\n";
const char* const kHelp =
    "Usage: kelvarin-xyz [OPTION]\n"
    "Writes the built-in molecules of Kelvarin to standard output in XYZ format:\n"
    "for each molecule its atom count, its name, then one line per atom with the\n"
    "element symbol and x, y, z in the unit of the atom radius. The sodium ions and\n"
    "water oxygens that the viewer marks X and Y are written as Na and O.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 when everything is written, 1 on a write error, 2 for a wrong\n"
    "command line.\n";

bool writeTable()
{
    for (const Molecule& molecule : MoleculeTable) {
        if (std::printf("%d\n%s\n", molecule.atomCount, xyzComment(molecule).c_str()) < 0)
            return false;
        for (int32_t i = 0; i < molecule.atomCount; ++i) {
            const AtomPosition& atom = molecule.atoms[i];
            if (std::printf("%s %s %s %s\n", xyzSymbol(molecule.elements[i]).c_str(),
                            xyzNumber(atom.x).c_str(), xyzNumber(atom.y).c_str(),
                            xyzNumber(atom.z).c_str()) < 0)
                return false;
        }
    }
    return true;
}

// Output that never reached its file is a failure, also when only the final
// flush finds out; errno holds the reason either way.
int finish(bool written)
{
    if (written && std::fclose(stdout) == 0)
        return 0;
    std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Past a file size limit the write then fails and is reported, instead of
    // the signal ending the tool without a word. Windows has no such signal.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const platform::CommandLine line = platform::readCommandLine(argc, argv, {});
    switch (line.request) {
    case platform::CommandRequest::Help:
        return platform::printCommandText(kProgram, kHelp);
    case platform::CommandRequest::Version:
        return platform::printCommandText(kProgram, kVersion);
    case platform::CommandRequest::UsageError:
        return platform::reportUsageError(kProgram, line.error);
    case platform::CommandRequest::Run:
        break;
    }
    if (!line.operands.empty())
        return platform::reportUsageError(kProgram,
                                          "unexpected argument '" + line.operands[0] + "'");
    return finish(writeTable());
}
