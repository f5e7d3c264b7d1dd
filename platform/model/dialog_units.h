// Dialog template units to pixels, from the dialog font's base units: a
// horizontal unit is a quarter of the average character width, a vertical
// unit an eighth of the character height.
#pragma once

#include "platform/resources/resource_records.h"

namespace platform::window {

struct DialogBaseUnits {
    int x;  // average character width of the dialog font, pixels
    int y;  // character height, pixels
};

// Win32's rounding: (width of "A".."Z" "a".."z" / 26 + 1) / 2.
int averageCharacterWidth(int alphabetWidth);

int dialogUnitsToPixelsX(int units, DialogBaseUnits base);
int dialogUnitsToPixelsY(int units, DialogBaseUnits base);

// The identifier Enter stands for: the first default push button, else IDOK.
int defaultButtonId(const DialogTemplate& dialogTemplate);

}  // namespace platform::window
