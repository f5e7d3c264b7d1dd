// The client area as one picture for assistive technology, named by the text its frame drew,
// announcing when it starts and stops turning, and given the focus back after menus and dialogs.
#include "platform/backends/qt/qt_accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QMenu>

#include "platform/backends/qt/qt_menu_accessibility.h"
#include "platform/backends/qt/qt_native_window.h"

namespace platform::window {
namespace {

constexpr const char* kMoving = "kelvarinPictureMoving";
constexpr const char* kFocusOwed = "kelvarinPictureFocusOwed";

// The picture is one object: the drawable a composited client area keeps as
// a child widget is part of it, not a thing of its own.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.animated = widget()->property(kMoving).toBool();
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// What the picture says of itself when it starts or stops turning. Qt's
// AT-SPI bridge sends a name or description change with the object in place
// of the new text, which screen readers cannot speak; a notification that
// shows is spoken with its name, whatever has the focus.
class Announcement : public QObject {
public:
    using QObject::QObject;
    QString text;
};

class AnnouncementAccessible : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(Announcement* announcement) : QAccessibleObject(announcement) {}
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<Announcement*>(object())->text : QString();
    }
    QAccessible::State state() const override { return {}; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* accessibleFactory(const QString&, QObject* object)
{
    if (QAccessibleInterface* entry = menuEntryAccessible(object))
        return entry;
    if (auto* client = dynamic_cast<QtClientWidget*>(object))
        return new PictureAccessible(client);
    if (auto* announcement = dynamic_cast<Announcement*>(object))
        return new AnnouncementAccessible(announcement);
    return nullptr;
}

void announce(QWidget* client, const QString& text)
{
    // Not a QObject of its own meta-object: findChild would take any child.
    Announcement* announcement = nullptr;
    for (QObject* child : client->children()) {
        if (auto* found = dynamic_cast<Announcement*>(child))
            announcement = found;
    }
    if (!announcement)
        announcement = new Announcement(client);
    announcement->text = text;
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

std::vector<QPointer<QWidget>>& pictures()
{
    static std::vector<QPointer<QWidget>> all;
    return all;
}

// A screen reader follows the focus event, not the focused state: when a
// menu or a dialog closes, the widget that kept the keyboard all along sends
// none of its own, and the reader stays on the menu item it last spoke.
class ClosingWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide &&
            (qobject_cast<QMenu*>(watched) || qobject_cast<QDialog*>(watched))) {
            for (const QPointer<QWidget>& picture : pictures()) {
                if (picture)
                    picture->setProperty(kFocusOwed, true);
            }
        }
        return false;
    }
};

void announceFocus(QWidget* client)
{
    if (!client->property(kFocusOwed).toBool() || !client->hasFocus() ||
        !client->window()->isActiveWindow() || QApplication::activePopupWidget())
        return;
    client->setProperty(kFocusOwed, false);
    QAccessibleEvent focus(client, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace

void makeClientAccessible(QtNativeWindow* native)
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(accessibleFactory);
        qApp->installEventFilter(new ClosingWatch(qApp));
        installed = true;
    }
    if (native && native->client)
        pictures().push_back(native->client.data());
    describeQtPicture(native, PictureDescription());
}

void describeQtPicture(QtNativeWindow* native, const PictureDescription& description)
{
    if (!native || !native->client)
        return;
    QWidget* client = native->client;
    // Qt announces every name and description it is given, changed or not.
    const QString name = QString::fromLatin1(description.text.c_str());
    const bool renamed = client->accessibleName() != name;
    if (renamed)
        client->setAccessibleName(name);
    const QString motion = description.moving ? QStringLiteral("Moving") : QStringLiteral("Still");
    if (client->accessibleDescription() != motion)
        client->setAccessibleDescription(motion);
    // Qt's AT-SPI bridge reads the state but sends no event for it.
    if (client->property(kMoving).toBool() != description.moving) {
        client->setProperty(kMoving, description.moving);
        QAccessible::State changed;
        changed.animated = true;
        QAccessibleStateChangeEvent event(client, changed);
        QAccessible::updateAccessibility(&event);
        announce(client, motion);
    }
    // The focus a closed menu owes is given once the picture has its new name.
    if (renamed)
        announceFocus(client);
}

void announceOwedFocus()
{
    for (const QPointer<QWidget>& picture : pictures()) {
        if (picture)
            announceFocus(picture);
    }
}

}  // namespace platform::window
