/*
 * Gives assistive tools an object for a menu entry, made from its QAction together with the bar or
 * menu that lists it. The object keeps only guarded pointers to those two and reads text, state
 * and geometry from them at each call, so a changed menu needs no update here. In the accessible
 * tree, an entry's parent is its bar or menu, and its single possible child is the submenu it
 * opens. Key bindings come from climbing that same chain, from the entry up to the bar.
 */
#include "platform/backends/qt/qt_menu_accessibility.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace platform::window {
namespace {

// The access key of a menu text, '&' before it ("&&" is an '&'); 0: none.
QChar accessKey(const QString& text)
{
    // Stops one short of the end so that text[i + 1] exists; a lone '&' at the very end marks no
    // key.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&')
                return text[i + 1].toLower();
            // Steps over the second '&' of a pair, or "&&x" would give x as its key.
            ++i;
        }
    }
    return QChar();
}

QString withoutAmpersands(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Drops the '&' and keeps whatever follows it, even another '&': "Fish && &Chips" becomes
        // "Fish & Chips". A lone '&' at the end stays.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The menu bar or menu whose entry `action` is.
QWidget* ownerOf(QAction* action)
{
    // An action can be attached to several objects; the first bar or menu that lists it wins. An
    // object that is no widget casts to null, and the casts after it then fail as well.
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

    // False once either the entry or its widget has been deleted, which can happen while a reader
    // still holds this object.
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
        // actionGeometry is relative to the bar or menu, while accessible rectangles are in screen
        // coordinates.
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
        // An entry of a closed menu counts as invisible, even when the action itself is shown.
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
        // The cast matters: the action interface is the second base, so its address differs from
        // that of the object, and a void pointer would hide the mistake.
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
            // Emits the action's triggered signal, so the command takes the same route as a click.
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
        // For "&Open" under the title "&File" this gives "o", "<Alt>f:o" and an empty accelerator;
        // the title itself gives "<Alt>f" twice.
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
            // One entry without a letter breaks the way from the bar, so no path is given at all.
            if (key.isNull())
                return QString();
            letters.prepend(QString(key));
            auto* menu = qobject_cast<QMenu*>(owner);
            if (!menu)
                break;
            entry = menu->menuAction();
            // A menu that hangs from no bar or other menu has no owner here, which ends the climb.
            owner = entry ? ownerOf(entry) : nullptr;
        }
        if (!qobject_cast<QMenuBar*>(owner))
            return QString();
        // There is at least one letter here: the loop reaches a bar only after adding the title's
        // own.
        letters.first().prepend(QStringLiteral("<Alt>"));
        return letters.join(u':');
    }

    // Guarded pointers, since Qt owns both and they turn null when it deletes them.
    QPointer<QAction> action_;
    QPointer<QWidget> owner_;
};

}  // namespace

// Makes a new object at each successful call and keeps no record of it. An action that is in no
// bar or menu gives null too.
QAccessibleInterface* menuEntryAccessible(QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    QWidget* owner = action ? ownerOf(action) : nullptr;
    return owner ? new MenuEntryAccessible(action, owner) : nullptr;
}

}  // namespace platform::window
