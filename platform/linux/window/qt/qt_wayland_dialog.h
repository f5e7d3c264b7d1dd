// A dialog's type told to a Wayland compositor that places dialogs over
// their owners only when it knows them as dialogs.
#pragma once

class QWindow;

namespace platform::window {

// Marks a shown top-level window, before its first buffer, as a modal dialog
// where the compositor offers gtk_shell1 (mutter, GNOME's compositor);
// nothing elsewhere.
void markModalDialog(QWindow* window);

}  // namespace platform::window
