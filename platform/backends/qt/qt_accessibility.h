// What the Qt layer tells assistive technology beyond what Qt's widgets say
// of themselves: the client area is one picture, named by the text its frame
// shows and described by whether it moves.
#pragma once

#include "platform/model/picture_description.h"

namespace platform::window {

struct QtNativeWindow;

// The client widget's accessible side; called where the widget is made.
void makeClientAccessible(QtNativeWindow* native);
// The picture's name, description and animated state, each change an
// accessibility event; a start or stop of the turning is also announced as
// a notification, which a screen reader speaks.
void describeQtPicture(QtNativeWindow* native, const PictureDescription& description);
// Gives the focus event a closed menu or dialog owes the picture, once the
// program has done what the command asked; called when it waits for input.
void announceOwedFocus();

}  // namespace platform::window
