// The window tree of the private Xvfb as a test sees it: where a window is,
// its parent, its largest child and its untitled ones.
#pragma once

namespace xwindow {

struct Placement {
    unsigned long window = 0;
    int x = 0;  // of the top left corner, on the root window
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the window is; a zero window if it is gone.
Placement placement(unsigned long window);
// The largest mapped child window: the client area, where the GL drawable
// has a window of its own; a zero window if there is none.
Placement largestChild(unsigned long window);
unsigned long parentOf(unsigned long window);
// Mapped children larger than 1x1 that have no title: menus, among others.
int untitledChildren(unsigned long window);

}  // namespace xwindow
