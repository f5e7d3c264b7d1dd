// What each built-in entry must be: the expected values of the tests.
#pragma once

#include <cstdint>
#include <map>

#include "molecules/molecule.h"

struct EntryCase {
    const char* name;
    int32_t atomCount;
    std::map<char, int> letters;  // how many atoms of each element letter
    double low[3];
    double high[3];
    int pieces;  // connected pieces, counter-ions and bound water left out
    int rings;
    int givenAtoms = 0;  // the first atoms, placed as the table gives them
};

inline double coordinate(const AtomPosition& atom, int axis)
{
    return axis == 0 ? atom.x : axis == 1 ? atom.y : atom.z;
}

inline const EntryCase kEntryCases[] = {
    {"Phosphatidyl Ethanolamine Phospholipid",
     104,
     {{'C', 31}, {'H', 61}, {'N', 1}, {'O', 10}, {'P', 1}},
     {-11.28, -3.561, -3.816},
     {14.766, 4.608, 4.069},
     2,
     0,
     6},
    {"Phosphatidyl Choline Phospholipid",
     111,
     {{'C', 40}, {'H', 61}, {'N', 1}, {'O', 8}, {'P', 1}},
     {-12.283, -3.752, -3.382},
     {16.989, 5.153, 3.432},
     1,
     0},
    {"Urea",
     8,
     {{'C', 1}, {'H', 4}, {'N', 2}, {'O', 1}},
     {-1.934, -1.248, -1.188},
     {1.962, 1.018, 0.969},
     1,
     0,
     8},
    {"Water", 3, {{'H', 2}, {'O', 1}}, {-0.816522, 0, 0}, {0.816522, 0.577415, 0}, 1, 0, 3},
    {"Hyaluronic Acid",
     172,
     {{'C', 56}, {'H', 60}, {'N', 4}, {'O', 44}, {'X', 4}, {'Y', 4}},
     {-5.638, -5.638, -17.5175},
     {5.638, 5.638, 17.5175},
     1,
     8},
    {"Sucrose",
     45,
     {{'C', 12}, {'H', 22}, {'O', 11}},
     {-3.774, -3.9325, -4.06},
     {3.774, 3.9325, 4.06},
     1,
     2},
    {"Oleic Acid",
     57,
     {{'C', 19}, {'H', 36}, {'O', 2}},
     {-12.53729596, -1.57952836, -0.89},
     {11.94449529, 2.196499111, 0.89},
     1,
     0},
    {"Cholesterol",
     73,
     {{'C', 27}, {'H', 45}, {'O', 1}},
     {-8.9435, -2.94, -3.2585},
     {8.9435, 2.94, 3.2585},
     1,
     4},
    {"Palmitic Acid",
     53,
     {{'C', 17}, {'H', 34}, {'O', 2}},
     {-11.32849552, -1.350958913, -0.89},
     {10.73569484, 1.968454986, 0.89},
     1,
     0},
    {"Linoleic Acid",
     52,
     {{'C', 18}, {'H', 32}, {'O', 2}},
     {-12.00645611, -1.468943767, -0.89},
     {11.14363993, 1.969012644, 0.89},
     1,
     0},
    {"Vitamin C",
     20,
     {{'C', 6}, {'H', 8}, {'O', 6}},
     {-3.516, -2.08, -1.537},
     {3.88, 1.797, 1.929},
     1,
     1},
    {"Aldosterone",
     54,
     {{'C', 21}, {'H', 28}, {'O', 5}},
     {-4.0335, -5.7585, -2.938},
     {4.0335, 5.7585, 2.938},
     1,
     4},
    {"Triglyceride",
     173,
     {{'C', 57}, {'H', 110}, {'O', 6}},
     {-13.66213207, -3.646377888, -20.06},
     {12.48819237, 4.871301121, 20.06},
     1,
     0},
    {"Vitamin E",
     81,
     {{'C', 29}, {'H', 50}, {'O', 2}},
     {-9.634, -3.407, -5.072},
     {9.608, 3.407, 5.072},
     1,
     2},
};
