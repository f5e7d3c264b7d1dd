// One built-in molecule as the renderer reads it. The record owns nothing:
// its pointers refer to static data, and copies share that data.
#pragma once

#include <cstdint>

struct AtomPosition {
    double x;
    double y;
    double z;
};

struct Molecule {
    int32_t atomCount;
    const AtomPosition* atoms;
    // Exactly atomCount letters; no terminator follows them.
    const char* elements;
    const char* name;

    constexpr Molecule(const char* name, int32_t atomCount, const AtomPosition* atoms,
                       const char* elements)
        : atomCount(atomCount), atoms(atoms), elements(elements), name(name)
    {}
};

constexpr Molecule constructMolecule(const char* name, int32_t atomCount, const AtomPosition* atoms,
                                     const char* elements)
{
    return Molecule(name, atomCount, atoms, elements);
}
