// Mutter centres a new toplevel over its parent only when its type is a
// (modal) dialog; xdg_toplevel.set_parent alone leaves it a normal window,
// placed at the output's first free spot. A Wayland client gives that type
// with gtk_shell1's gtk_surface1.set_modal, which Qt 6.4 does not send.
#include "platform/backends/qt/qt_wayland_dialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace platform::window {
namespace {

// The two interfaces at version 1, with only their messages up to the ones
// sent here, in the protocol's order so the opcodes match, and every event
// a version-1 object receives.
const wl_interface* kNoTypes[6] = {};
extern const wl_interface kGtkSurface;
const wl_interface* kGetGtkSurfaceTypes[] = {&kGtkSurface, &wl_surface_interface};
const wl_message kGtkShellRequests[] = {{"get_gtk_surface", "no", kGetGtkSurfaceTypes}};
const wl_message kGtkShellEvents[] = {{"capabilities", "u", kNoTypes}};
const wl_interface kGtkShell = {"gtk_shell1", 1, 1, kGtkShellRequests, 1, kGtkShellEvents};
const wl_message kGtkSurfaceRequests[] = {{"set_dbus_properties", "?s?s?s?s?s?s", kNoTypes},
                                          {"set_modal", "", kNoTypes}};
const wl_message kGtkSurfaceEvents[] = {{"configure", "a", kNoTypes}};
const wl_interface kGtkSurface = {"gtk_surface1", 1, 2, kGtkSurfaceRequests, 1, kGtkSurfaceEvents};
constexpr uint32_t kGetGtkSurface = 0;
constexpr uint32_t kSetModal = 1;

// The compositor's gtk_shell1, looked up once, on a queue of this file's own
// so that Qt's dispatching never meets its events.
struct GtkShell {
    bool looked = false;
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_proxy* shell = nullptr;
};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* found = static_cast<GtkShell*>(data);
    if (!found->shell && std::strcmp(interface, kGtkShell.name) == 0)
        found->shell = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kGtkShell, 1));
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

GtkShell& gtkShell(wl_display* display)
{
    static GtkShell found;
    if (found.looked)
        return found;
    found.looked = true;
    found.display = display;
    found.queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), found.queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(registry, &kRegistryListener, &found);
    wl_display_roundtrip_queue(display, found.queue);
    wl_registry_destroy(registry);
    return found;
}

// One window's gtk_surface1, gone with the wl_surface Qt makes anew at each
// showing.
class ModalMark : public QObject {
public:
    explicit ModalMark(QWindow* window) : QObject(window) { window->installEventFilter(this); }
    ~ModalMark() override { forget(); }

    wl_proxy* gtkSurface = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide ||
            (event->type() == QEvent::PlatformSurface &&
             static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                 QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed))
            forget();
        return QObject::eventFilter(watched, event);
    }

private:
    void forget()
    {
        if (gtkSurface)
            wl_proxy_destroy(gtkSurface);
        gtkSurface = nullptr;
    }
};

wl_display* waylandDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display*>(
                        native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))
                  : nullptr;
}

}  // namespace

void prepareDialogMarks()
{
    if (wl_display* display = waylandDisplay())
        gtkShell(display);
}

void markModalDialog(QWindow* window)
{
    wl_display* display = window ? waylandDisplay() : nullptr;
    if (!display)
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* surface = static_cast<wl_proxy*>(
        native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
    if (!surface)
        return;
    GtkShell& found = gtkShell(display);
    if (!found.shell)
        return;
    // Events of this file's objects (their configures) are not wanted.
    wl_display_dispatch_queue_pending(display, found.queue);
    auto* mark = window->findChild<ModalMark*>(QString(), Qt::FindDirectChildrenOnly);
    if (!mark)
        mark = new ModalMark(window);
    if (mark->gtkSurface)
        return;
    mark->gtkSurface =
        wl_proxy_marshal_constructor(found.shell, kGetGtkSurface, &kGtkSurface, nullptr, surface);
    wl_proxy_marshal(mark->gtkSurface, kSetModal);
    // Out before Qt commits the first buffer, when mutter places the window.
    wl_display_flush(display);
}

}  // namespace platform::window
