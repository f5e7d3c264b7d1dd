// Key events into key reports: the model makes the messages.
#include <QKeyEvent>

#include "platform/backends/qt/qt_mouse.h"
#include "platform/backends/qt/qt_key_map.h"
#include "platform/model/window_input.h"

namespace platform::window {

void postQtKey(HWND window, const QKeyEvent* event)
{
    KeyReport key;
    if (keyReportOf(*event, &key))
        inputKey(window, key);
}

}  // namespace platform::window
