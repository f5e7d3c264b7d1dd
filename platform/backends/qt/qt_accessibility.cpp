#include "platform/backends/qt/qt_accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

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
    explicit AnnouncementAccessible(Announcement* announcement) : QAccessibleObject(announcement)
    {
    }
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

// The access key of a menu text, '&' before it ("&&" is an '&'); 0: none.
QChar accessKey(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&')
                return text[i + 1].toLower();
            ++i;
        }
    }
    return QChar();
}

QString withoutAmpersands(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The menu bar or menu whose entry `action` is.
QWidget* ownerOf(QAction* action)
{
    for (QObject* associated : action->associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(associated);
        if ((qobject_cast<QMenuBar*>(widget) || qobject_cast<QMenu*>(widget)) &&
            widget->actions().contains(action))
            return widget;
    }
    return nullptr;
}

// A menu entry as a screen reader reads it: its key binding in the form the
// readers expect, "mnemonic;path;accelerator", with the plain letter that
// picks it inside its open menu and the whole way to it from the window
// (<Alt> and the title's letter, then each letter); a title or an entry that
// opens a submenu says so in its description, as Qt has no role that the
// AT-SPI bridge sends as a menu.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuEntryAccessible(QAction* action, QWidget* owner) : action_(action), owner_(owner) {}

    bool isValid() const override { return action_ && owner_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(owner_.data());
    }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (index != 0 || !action_ || !action_->menu())
            return nullptr;
        return QAccessible::queryAccessibleInterface(action_->menu());
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && action_ && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* submenu = child(0);
        return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
    }
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        QRect box;
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
            box = bar->actionGeometry(action_);
        else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
            box = menu->actionGeometry(action_);
        return box.translated(owner_->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        if (!owner_->isVisible() || !action_->isVisible())
            s.invisible = true;
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
            s.focused = bar->activeAction() == action_;
        else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
            s.focused = menu->activeAction() == action_;
        if (action_->isSeparator() || !action_->isEnabled())
            s.disabled = true;
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = action_->menu() != nullptr;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (!action_)
            return QString();
        switch (t) {
        case QAccessible::Name:
            return withoutAmpersands(action_->text());
        case QAccessible::Description:
            if (qobject_cast<QMenuBar*>(owner_.data()))
                return QStringLiteral("menu");
            return action_->menu() ? QStringLiteral("submenu") : QString();
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!action_ || action_->isSeparator())
            return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || !action_->isEnabled())
            return;
        if (name == pressAction()) {
            action_->trigger();
        } else if (name == showMenuAction()) {
            if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
                bar->setActiveAction(action_);
            else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
                menu->setActiveAction(action_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override
    {
        const QChar key = action_ ? accessKey(action_->text()) : QChar();
        if (key.isNull())
            return {};
        const bool inBar = qobject_cast<QMenuBar*>(owner_.data()) != nullptr;
        const QString mnemonic = inBar ? QStringLiteral("<Alt>") + key : QString(key);
        return {mnemonic, path(), QString()};
    }

private:
    // <Alt>m:o:w, the letters from the bar down to this entry.
    QString path() const
    {
        QStringList letters;
        QAction* entry = action_;
        QWidget* owner = owner_;
        while (entry && owner) {
            const QChar key = accessKey(entry->text());
            if (key.isNull())
                return QString();
            letters.prepend(QString(key));
            auto* menu = qobject_cast<QMenu*>(owner);
            if (!menu)
                break;
            entry = menu->menuAction();
            owner = entry ? ownerOf(entry) : nullptr;
        }
        if (!qobject_cast<QMenuBar*>(owner))
            return QString();
        letters.first().prepend(QStringLiteral("<Alt>"));
        return letters.join(u':');
    }

    QPointer<QAction> action_;
    QPointer<QWidget> owner_;
};

QAccessibleInterface* pictureFactory(const QString&, QObject* object)
{
    if (auto* action = qobject_cast<QAction*>(object)) {
        if (QWidget* owner = ownerOf(action))
            return new MenuEntryAccessible(action, owner);
        return nullptr;
    }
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
        QAccessible::installFactory(pictureFactory);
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
