// DialogBoxParamA: the template and the icons its controls name come from
// the program's resources; the modal loop itself is in modal_dialog.cpp.
#include "platform/api/win32_functions.h"
#include "platform/model/window_layer.h"
#include "platform/resources/resource_records.h"
#include "platform/system/diagnostics.h"

namespace {

constexpr WORD kStaticClass = 0x0082;
constexpr DWORD kStaticTypeMask = 0x1F;

}  // namespace

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                        LPARAM initParam)
{
    platform::DialogTemplate dialogTemplate;
    if (!dialogProc) {
        platform::reportFailure("DialogBoxParamA: no dialog procedure");
        return -1;
    }
    if (!platform::loadDialogTemplate(templateName, &dialogTemplate)) {
        if (IS_INTRESOURCE(templateName))
            platform::reportFailure("DialogBoxParamA: no dialog template %u",
                                    unsigned(LOWORD(templateName)));
        else
            platform::reportFailure("DialogBoxParamA: no dialog template \"%s\"", templateName);
        return -1;
    }
    std::vector<HICON> icons(dialogTemplate.controls.size(), nullptr);
    for (size_t i = 0; i < icons.size(); ++i) {
        const platform::DialogControl& c = dialogTemplate.controls[i];
        if (c.classAtom != kStaticClass || (c.style & kStaticTypeMask) != SS_ICON)
            continue;
        if (c.textOrdinal >= 0)
            icons[i] = LoadIconA(instance, MAKEINTRESOURCEA(c.textOrdinal));
        else if (!c.text.empty())
            icons[i] = LoadIconA(instance, c.text.c_str());
    }
    return platform::runModalDialog(instance, dialogTemplate, icons, owner, dialogProc, initParam);
}
