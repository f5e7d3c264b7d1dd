// DIALOGEX templates: version 1 and signature 0xFFFF, the dialog's help id,
// styles, control count, position and size, menu, class and caption, the
// font when DS_SETFONT is set, then the controls, each on a 4-byte boundary:
// help id, styles, position, size, 32-bit id, class, text, extra data.
#include "platform/resources/byte_reader.h"
#include "platform/resources/res_file.h"
#include "platform/resources/resource_records.h"
#include "platform/resources/text_encoding.h"

namespace platform {
namespace {

// Finds an RT_DIALOG resource by name and turns its bytes into a DialogTemplate. One reader runs
// front to back over the data, so fields must be read in stored order: loadDialogTemplate takes
// the header, then readControl continues from the same position once per control. The reader's ok
// flag is tested after groups of reads, not after each one.
constexpr const char* kClassAtoms[] = {"BUTTON",  "EDIT",      "STATIC",
                                       "LISTBOX", "SCROLLBAR", "COMBOBOX"};
constexpr WORD kFirstClassAtom = 0x0080;

// An ordinal becomes text that res::resourceName parses back: menu 101 gives "#101", which looks
// up number 101 again.
std::string nameText(const res::NameOrOrdinal& field)
{
    if (!field.present)
        return std::string();
    if (field.isOrdinal)
        return "#" + std::to_string(field.ordinal);
    return res::ansiFromUtf16(field.text);
}

bool readControl(res::ByteReader& r, DialogControl* control)
{
    r.alignTo4();
    control->helpId = r.u32();
    control->exStyle = r.u32();
    control->style = r.u32();
    control->x = r.s16();
    control->y = r.s16();
    control->cx = r.s16();
    control->cy = r.s16();
    control->id = r.s32();
    res::NameOrOrdinal windowClass = res::readNameOrOrdinal(r);
    if (windowClass.isOrdinal) {
        control->classAtom = windowClass.ordinal;
        // Atom 0x0082 gives index 2, "STATIC"; 0x0086 gives 6, past the table, so className stays
        // empty and only classAtom tells the class.
        WORD index = WORD(windowClass.ordinal - kFirstClassAtom);
        if (windowClass.ordinal >= kFirstClassAtom &&
            index < sizeof kClassAtoms / sizeof kClassAtoms[0]) {
            control->className = kClassAtoms[index];
        }
    } else {
        control->className = nameText(windowClass);
    }
    res::NameOrOrdinal text = res::readNameOrOrdinal(r);
    if (text.isOrdinal) {
        control->textOrdinal = text.ordinal;
    } else {
        control->text = nameText(text);
    }
    // The extra data is stepped over, not kept; an odd length is made good by the alignment at the
    // start of the next control.
    uint16_t extraBytes = r.u16();
    r.skip(extraBytes);
    return r.ok;
}

}  // namespace

bool loadDialogTemplate(LPCSTR name, DialogTemplate* out)
{
    res::ResourceSpan span;
    if (name == nullptr ||
        !res::findProgramResource(LOWORD(RT_DIALOG), res::resourceName(name), &span))
        return false;
    res::ByteReader r{span.data, span.size};
    uint16_t version = r.u16();
    uint16_t signature = r.u16();
    if (!r.ok || version != 1 || signature != 0xFFFF)
        return false;  // only extended templates
    // Filled locally and moved to `out` last, so a failure halfway leaves the caller's object
    // unchanged.
    DialogTemplate dialog;
    dialog.helpId = r.u32();
    dialog.exStyle = r.u32();
    dialog.style = r.u32();
    uint16_t controlCount = r.u16();
    dialog.x = r.s16();
    dialog.y = r.s16();
    dialog.cx = r.s16();
    dialog.cy = r.s16();
    dialog.menu = nameText(res::readNameOrOrdinal(r));
    dialog.className = nameText(res::readNameOrOrdinal(r));
    dialog.caption = res::ansiFromUtf16(r.wideString());
    // Without DS_SETFONT these fields are absent, and reading them would consume the first
    // control's bytes.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = r.u16();
        dialog.weight = r.u16();
        dialog.italic = r.u8();
        dialog.charSet = r.u8();
        dialog.faceName = res::ansiFromUtf16(r.wideString());
    }
    if (!r.ok)
        return false;
    for (uint16_t i = 0; i < controlCount; ++i) {
        DialogControl control;
        if (!readControl(r, &control))
            return false;
        dialog.controls.push_back(std::move(control));
    }
    *out = std::move(dialog);
    return true;
}

}  // namespace platform
