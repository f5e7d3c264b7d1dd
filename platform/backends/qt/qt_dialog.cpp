// A DIALOGEX template as a Qt dialog, made and shown: controls placed at their dialog-unit
// rectangles, converted with the dialog font's base units.
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <cmath>

#include "platform/api/win32_functions.h"
#include "platform/backends/qt/qt_icons.h"
#include "platform/backends/qt/qt_key_map.h"
#include "platform/backends/qt/qt_native_window.h"
#include "platform/backends/qt/qt_wayland_dialog.h"
#include "platform/model/dialog_units.h"
#include "platform/model/window_input.h"
#include "platform/model/window_system.h"
#include "platform/system/timeline.h"

namespace platform::window {
namespace {

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr DWORD kButtonTypeMask = 0x0F;
constexpr DWORD kStaticTypeMask = 0x1F;
constexpr DWORD kStaticCenter = 0x01;
constexpr DWORD kStaticRight = 0x02;
constexpr DWORD kStaticLeftNoWordWrap = 0x0C;
constexpr int kScreenDpi = 96;

class QtDialog : public QDialog {
public:
    QtDialog(QWidget* parent, HWND dialog, DWORD style)
        : QDialog(parent), dialog_(dialog), style_(style)
    {}

protected:
    // Qt's own decoration on Wayland draws minimise and maximise boxes
    // whatever the window's flags. A dialog whose style has neither is put
    // back, as Win32 never lets it be so: minimised on weston it could not be
    // brought back, its owner blocked behind it.
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        if (watchingStates_ || !windowHandle() ||
            QGuiApplication::platformName() != QLatin1String("wayland"))
            return;
        watchingStates_ = true;
        // Queued: the decoration that asked is still on the stack.
        connect(
            windowHandle(), &QWindow::windowStateChanged, this,
            [this](Qt::WindowState state) { putBackFrom(state); }, Qt::QueuedConnection);
    }

    // Esc and Enter go through the dialog manager, which makes them Cancel
    // and the default button.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!isDialogKey(event)) {
            QDialog::keyPressEvent(event);
            return;
        }
        postQtKey(dialog_, event);
        event->accept();
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!isDialogKey(event)) {
            QDialog::keyReleaseEvent(event);
            return;
        }
        postQtKey(dialog_, event);
        event->accept();
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        inputCloseRequest(dialog_);
    }

    void reject() override { inputCommand(dialog_, IDCANCEL); }

private:
    void putBackFrom(Qt::WindowState state)
    {
        if (state == Qt::WindowMinimized && !(style_ & WS_MINIMIZEBOX)) {
            // No protocol brings a minimised window back: it is shown anew.
            hide();
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            if (windowModality() != Qt::NonModal)
                markModalDialog(windowHandle());
        } else if (state == Qt::WindowMaximized && !(style_ & WS_MAXIMIZEBOX)) {
            setWindowState(windowState() & ~Qt::WindowMaximized);
        }
    }

    static bool isDialogKey(const QKeyEvent* event)
    {
        return event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
               event->key() == Qt::Key_Enter;
    }

    HWND dialog_;
    DWORD style_;
    bool watchingStates_ = false;
};

QFont dialogFont(const DialogTemplate& t)
{
    QFont font;
    if (!t.faceName.empty())
        font.setFamily(QString::fromLatin1(t.faceName.c_str()));
    font.setStyleHint(QFont::SansSerif);
    // Points at the 96 dpi Win32 assumes, whatever the screen says.
    font.setPixelSize(
        std::max(1, int(std::lround((t.pointSize ? t.pointSize : 8) * kScreenDpi / 72.0))));
    if (t.weight >= FW_BOLD)
        font.setWeight(QFont::Bold);
    font.setItalic(t.italic != 0);
    return font;
}

DialogBaseUnits baseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return DialogBaseUnits{averageCharacterWidth(metrics.horizontalAdvance(alphabet)),
                           metrics.height()};
}

// Without SS_NOPREFIX a static shows '&' as a mnemonic mark and "&&" as '&'.
QString staticText(const DialogControl& c)
{
    std::string text;
    const bool prefix = (c.style & SS_NOPREFIX) == 0;
    for (size_t i = 0; i < c.text.size(); ++i) {
        if (prefix && c.text[i] == '&') {
            if (i + 1 < c.text.size() && c.text[i + 1] == '&')
                text += '&', ++i;
            continue;
        }
        text += c.text[i];
    }
    return QString::fromLatin1(text.c_str());
}

QWidget* makeControl(QtDialog* owner, HWND dialog, const DialogControl& c, const HICON__* icon,
                     const QRect& rect)
{
    if (c.classAtom == kButtonClass) {
        auto* button = new QPushButton(QString::fromLatin1(c.text.c_str()), owner);
        button->setGeometry(rect);
        button->setAutoDefault(false);
        button->setDefault((c.style & kButtonTypeMask) == BS_DEFPUSHBUTTON);
        button->setFocusPolicy((c.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
        const int id = c.id;
        QObject::connect(button, &QPushButton::clicked, [dialog, id] { inputCommand(dialog, id); });
        return button;
    }
    if (c.classAtom != kStaticClass)
        return nullptr;
    auto* label = new QLabel(owner);
    const DWORD type = c.style & kStaticTypeMask;
    if (type == SS_ICON) {
        // An icon control shows its icon at the system icon size, as Windows
        // does, and takes that size itself.
        constexpr int kSystemIconSize = 32;
        const QImage image = imageOfIcon(icon);
        if (!image.isNull()) {
            label->setPixmap(
                QPixmap::fromImage(image.scaled(kSystemIconSize, kSystemIconSize,
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
            label->setGeometry(QRect(rect.topLeft(), QSize(kSystemIconSize, kSystemIconSize)));
        } else {
            label->setGeometry(rect);
        }
        // An icon has no text: a screen reader names it after the window it
        // is the icon of, the one the dialog belongs to.
        if (QWidget* main = owner->parentWidget())
            label->setAccessibleName(main->windowTitle());
        return label;
    }
    label->setTextFormat(Qt::PlainText);
    label->setText(staticText(c));
    label->setWordWrap(type != kStaticLeftNoWordWrap);
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (type == kStaticCenter)
        horizontal = Qt::AlignHCenter;
    else if (type == kStaticRight)
        horizontal = Qt::AlignRight;
    label->setAlignment(horizontal | Qt::AlignTop);
    if (c.style & SS_SUNKEN) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
    }
    label->setGeometry(rect);
    return label;
}

}  // namespace

void createQtDialog(HWND dialog, const DialogTemplate& t, const std::vector<HICON>& icons)
{
    ensureApplication();
    prepareDialogMarks();
    QtNativeWindow* owner = nativeOf(windowFacts(dialog).owner);
    QWidget* parent = owner && owner->main ? static_cast<QWidget*>(owner->main) : nullptr;

    QtNativeWindow* native = newNativeRecord(dialog);
    auto* widget = new QtDialog(parent, dialog, t.style);
    native->dialog = widget;
    widget->setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
        ((t.style & WS_SYSMENU) ? Qt::WindowCloseButtonHint : Qt::WindowFlags()));
    widget->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    widget->setWindowTitle(QString::fromLatin1(t.caption.c_str()));
    const QFont font = dialogFont(t);
    widget->setFont(font);
    const DialogBaseUnits base = baseUnitsOf(font);
    const auto rectOf = [base](int x, int y, int cx, int cy) {
        return QRect(dialogUnitsToPixelsX(x, base), dialogUnitsToPixelsY(y, base),
                     dialogUnitsToPixelsX(cx, base), dialogUnitsToPixelsY(cy, base));
    };
    const QRect client = rectOf(t.x, t.y, t.cx, t.cy);
    widget->setFixedSize(client.size());

    QWidget* firstFocus = nullptr;
    for (size_t i = 0; i < t.controls.size(); ++i) {
        const DialogControl& c = t.controls[i];
        QWidget* control = makeControl(widget, dialog, c, i < icons.size() ? icons[i] : nullptr,
                                       rectOf(c.x, c.y, c.cx, c.cy));
        if (!control)
            continue;
        control->setVisible((c.style & WS_VISIBLE) != 0);
        control->setEnabled((c.style & WS_DISABLED) == 0);
        if (!firstFocus && (c.style & WS_TABSTOP))
            firstFocus = control;
    }
    if (firstFocus)
        firstFocus->setFocus(Qt::OtherFocusReason);

    // The template's position is relative to the owner's client area.
    if (owner && owner->client)
        widget->move(owner->client->mapToGlobal(client.topLeft()));
    const qreal ratio = widget->devicePixelRatioF();
    const int width = int(std::lround(client.width() * ratio));
    const int height = int(std::lround(client.height() * ratio));
    inputInitialClientSize(dialog, width, height);
    inputOuterSize(dialog, width, height);
}

void showQtDialog(HWND dialog, int showCommand)
{
    QtNativeWindow* native = nativeOf(dialog);
    if (!native || !native->dialog)
        return;
    QDialog* widget = native->dialog;
    switch (showCommand) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    default:
        if (widget->isMinimized())
            widget->showNormal();
        else
            widget->show();
        // Told before its first buffer, GNOME's compositor centres it over
        // its owner.
        if (widget->windowModality() != Qt::NonModal)
            markModalDialog(widget->windowHandle());
        break;
    }
    markTimeline("shown");
    if (showCommand != SW_HIDE && showCommand != SW_SHOWMINIMIZED && showCommand != SW_MINIMIZE)
        activateQtWindow(dialog);
}

}  // namespace platform::window
