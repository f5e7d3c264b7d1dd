// Dialog units to pixels and a template's default button.
#include "platform/model/dialog_units.h"

namespace platform::window {
namespace {

constexpr WORD kButtonClass = 0x0080;
constexpr DWORD kButtonTypeMask = 0x0F;

// MulDiv: the product rounded to the nearest integer, halves away from zero.
int mulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

int averageCharacterWidth(int alphabetWidth)
{
    return (alphabetWidth / 26 + 1) / 2;
}

int dialogUnitsToPixelsX(int units, DialogBaseUnits base)
{
    return mulDiv(units, base.x, 4);
}

int dialogUnitsToPixelsY(int units, DialogBaseUnits base)
{
    return mulDiv(units, base.y, 8);
}

int defaultButtonId(const DialogTemplate& dialogTemplate)
{
    for (const DialogControl& c : dialogTemplate.controls) {
        if (c.classAtom == kButtonClass && (c.style & kButtonTypeMask) == BS_DEFPUSHBUTTON)
            return c.id;
    }
    return IDOK;
}

}  // namespace platform::window
