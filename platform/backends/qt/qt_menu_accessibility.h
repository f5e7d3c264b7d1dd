// Menu entries as a screen reader reads them, in place of Qt's own.
#pragma once

class QAccessibleInterface;
class QObject;

namespace platform::window {

// The accessible side of `object` when it is an entry of a menu bar or a
// menu; null for anything else.
QAccessibleInterface* menuEntryAccessible(QObject* object);

}  // namespace platform::window
