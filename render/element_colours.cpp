// The table of element colours.
#include "render/element_colours.h"

ElementColour elementColour(char letter)
{
    switch (letter) {
    case 'C':
        return {64, 64, 64};
    case 'H':
        return {223, 223, 223};
    case 'N':
        return {32, 32, 223};
    case 'O':
    case 'P':
        return {223, 32, 32};
    default:
        return {223, 223, 32};
    }
}
