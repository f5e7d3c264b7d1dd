// Writes the built-in molecules to standard output as XYZ, one block per
// table entry, so that chemistry tools and other viewers can check them.
// Coordinates carry 17 significant digits and read back as the same doubles.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "molecules/molecule_table.h"

namespace {

const char* const kUsage = "Usage: kelvarin-xyz [--help | --version]\n";
const char* const kVersion = "kelvarin-xyz (Kelvarin) " KELVARIN_VERSION "\n";
const char* const kHelp =
    "Writes the built-in molecules of Kelvarin to standard output in XYZ format:\n"
    "for each molecule its atom count, its name, then one line per atom with the\n"
    "element letter and x, y, z in the unit of the atom radius.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n";

bool writeTable()
{
    for (const Molecule& molecule : MoleculeTable) {
        if (std::printf("%d\n%s\n", molecule.atomCount, molecule.name) < 0)
            return false;
        for (int32_t i = 0; i < molecule.atomCount; ++i) {
            const AtomPosition& atom = molecule.atoms[i];
            if (std::printf("%c %.17g %.17g %.17g\n", molecule.elements[i], atom.x, atom.y,
                            atom.z) < 0)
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
    std::fprintf(stderr, "kelvarin-xyz: write error: %s\n", std::strerror(errno));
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
    if (argc > 1) {
        const std::string argument = argv[1];
        if (argc == 2 && argument == "--help")
            return finish(std::fputs(kUsage, stdout) >= 0 && std::fputs(kHelp, stdout) >= 0);
        if (argc == 2 && argument == "--version")
            return finish(std::fputs(kVersion, stdout) >= 0);
        const bool known = argument == "--help" || argument == "--version";
        const std::string unknown = known ? argv[2] : argument;
        std::fprintf(stderr, "kelvarin-xyz: unrecognized argument '%s'\n%s"
                             "Try 'kelvarin-xyz --help' for more information.\n",
                     unknown.c_str(), kUsage);
        return 2;
    }
    return finish(writeTable());
}
