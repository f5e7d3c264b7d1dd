// A dialog's type told to a Wayland compositor that places dialogs over
// their owners only when it knows them as dialogs.
#pragma once

class QWindow;

namespace platform::window {

// Looks the compositor up before a dialog is shown, so that marking it takes
// no round trip between its first commit and the mark.
void prepareDialogMarks();
// Marks a shown top-level window, before its first buffer, as a modal dialog
// where the compositor offers gtk_shell1 (mutter, GNOME's compositor);
// nothing elsewhere.
void markModalDialog(QWindow* window);

}  // namespace platform::window
