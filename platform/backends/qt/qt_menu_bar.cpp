// The class menu built as the window's Qt menu bar, its commands and keyboard mode.
#include "platform/backends/qt/qt_menu_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "platform/backends/qt/qt_native_window.h"
#include "platform/model/window_input.h"

namespace platform::window {
namespace {

constexpr const char* kEnteringKeyboardMode = "kelvarinEnteringKeyboardMode";

// Right-justifies what follows a menu bar separator (Win32's
// MFT_RIGHTJUSTIFY). Alt belongs to the program's own key messages: Qt's
// keyboard navigation of the bar is on only while the window procedure's
// default put the bar in keyboard mode, and as long as the bar has the focus.
class MenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_DrawMenuBarSeparator)
            return 1;
        if (hint == SH_MenuBar_AltKeyNavigation)
            return widget &&
                   (widget->hasFocus() || widget->property(kEnteringKeyboardMode).toBool());
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    // In keyboard mode Win32 shows the title the keys are on lit, as when its
    // menu is open; Qt's style lights a title only while its menu is open.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() &&
            (option->state & State_Selected)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem lit(*item);
                lit.state |= State_Sunken;
                QProxyStyle::drawControl(element, &lit, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QStyle* menuBarStyle()
{
    static QPointer<MenuBarStyle> style;
    if (!style) {
        style = new MenuBarStyle;
        style->setParent(qApp);
    }
    return style;
}

QString menuText(const std::string& text)
{
    return QString::fromLatin1(text.c_str());
}

void connectCommand(QAction* action, HWND window, UINT id)
{
    QObject::connect(action, &QAction::triggered, [window, id] { inputCommand(window, id); });
}

void addMenuItems(QMenu* menu, const std::vector<MenuItem>& items, HWND window)
{
    for (const MenuItem& item : items) {
        if (item.type & MFT_SEPARATOR) {
            menu->addSeparator();
        } else if (item.popup) {
            addMenuItems(menu->addMenu(menuText(item.text)), item.children, window);
        } else {
            QAction* action = menu->addAction(menuText(item.text));
            connectCommand(action, window, item.id);
            action->setEnabled((item.state & MFS_GRAYED) == 0);
            if (item.state & MFS_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
    }
}

// In keyboard mode the bar has the keys, and Qt leaves the mode on Alt but
// not on F10, which Win32 leaves it on too: F10 does there what Esc does.
// The bar takes the key's release as well, as Win32's menu loop does, so
// that it does not reach the window as a new F10.
class LeaveOnF10 : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* bar = qobject_cast<QMenuBar*>(watched);
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (!bar || !key || !bar->hasFocus() ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F10)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::KeyRelease &&
            !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &escape);
        }
        return true;
    }
};

// Qt enters the bar's keyboard mode when Alt is pressed and released alone
// on the window; the same two events, sent while the navigation is allowed.
void enterKeyboardMode(QMainWindow* main, QMenuBar* bar)
{
    bar->setProperty(kEnteringKeyboardMode, true);
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(main, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(main, &release);
    bar->setProperty(kEnteringKeyboardMode, false);
}

}  // namespace

void buildQtMenuBar(QtNativeWindow* native, const MenuTemplate& menu)
{
    QMenuBar* bar = native->main->menuBar();
    bar->setStyle(menuBarStyle());
    bar->installEventFilter(new LeaveOnF10(bar));
    bool rightJustified = false;
    for (const MenuItem& item : menu.items) {
        if ((item.type & MFT_RIGHTJUSTIFY) && !rightJustified) {
            bar->addSeparator();
            rightJustified = true;
        }
        QAction* title = nullptr;
        if (item.popup) {
            QMenu* popup = bar->addMenu(menuText(item.text));
            addMenuItems(popup, item.children, native->window);
            title = popup->menuAction();
        } else if (!(item.type & MFT_SEPARATOR)) {
            title = bar->addAction(menuText(item.text));
            connectCommand(title, native->window, item.id);
        }
        native->menuTitles.push_back(title);
    }
}

void openQtMenu(QtNativeWindow* native, int index)
{
    if (!native || !native->main || !native->main->menuWidget())
        return;
    QMenuBar* bar = native->main->menuBar();
    if (index == -1) {
        if (!bar->actions().isEmpty())
            enterKeyboardMode(native->main, bar);
        return;
    }
    if (index < 0 || size_t(index) >= native->menuTitles.size() ||
        !native->menuTitles[size_t(index)])
        return;
    bar->setActiveAction(native->menuTitles[size_t(index)]);
}

}  // namespace platform::window
