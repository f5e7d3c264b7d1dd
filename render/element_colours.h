// The colour each atom is drawn in, by its element letter.
#pragma once

struct ElementColour {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

// Exact upper-case letters only: every other byte, lower case too, is yellow.
ElementColour elementColour(char letter);
