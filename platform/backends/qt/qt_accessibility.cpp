// The client area as one picture for assistive technology, named by the text its frame drew.
#include "platform/backends/qt/qt_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "platform/backends/qt/qt_native_window.h"

namespace platform::window {
namespace {

constexpr const char* kMoving = "kelvarinPictureMoving";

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

QAccessibleInterface* pictureFactory(const QString&, QObject* object)
{
    if (auto* client = dynamic_cast<QtClientWidget*>(object))
        return new PictureAccessible(client);
    return nullptr;
}

}  // namespace

void makeClientAccessible(QtNativeWindow* native)
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(pictureFactory);
        installed = true;
    }
    describeQtPicture(native, PictureDescription());
}

void describeQtPicture(QtNativeWindow* native, const PictureDescription& description)
{
    if (!native || !native->client)
        return;
    QWidget* client = native->client;
    // Qt announces every name and description it is given, changed or not.
    const QString name = QString::fromLatin1(description.text.c_str());
    if (client->accessibleName() != name)
        client->setAccessibleName(name);
    const QString motion = description.moving ? QStringLiteral("Moving") : QStringLiteral("Still");
    if (client->accessibleDescription() != motion)
        client->setAccessibleDescription(motion);
    // Qt's AT-SPI bridge reads the state but sends no event for it; the
    // description's change is what a screen reader hears.
    if (client->property(kMoving).toBool() != description.moving) {
        client->setProperty(kMoving, description.moving);
        QAccessible::State changed;
        changed.animated = true;
        QAccessibleStateChangeEvent event(client, changed);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace platform::window
