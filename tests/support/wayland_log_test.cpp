#include "tests/support/wayland_log.h"

#include <gtest/gtest.h>

namespace {

// As libwayland writes it: events without an arrow are the compositor's.
const char* const kLog = R"(
[1595043.907]  -> wl_compositor@4.create_surface(new id wl_surface@25)
[1595043.910]  -> wl_shm_pool@28.create_buffer(new id wl_buffer@29, 0, 640, 480, 2560, 0)
[1595277.099]  -> xdg_wm_base@35.get_xdg_surface(new id xdg_surface@37, wl_surface@25)
[1595277.111]  -> xdg_surface@37.get_toplevel(new id xdg_toplevel@38)
[1595277.120]  -> zxdg_decoration_manager_v1@41.get_toplevel_decoration(new id zxdg_toplevel_decoration_v1@45, xdg_toplevel@38)
[1595277.130]  -> zxdg_toplevel_decoration_v1@45.unset_mode()
[1595277.158]  -> wl_surface@25.set_buffer_scale(2)
[1595285.060] zxdg_toplevel_decoration_v1@45.configure(1)
[1595285.065] zxdg_toplevel_decoration_v1@45.configure(2)
[1595285.067] xdg_toplevel@38.configure(0, 0, array[0])
[1595285.114]  -> xdg_surface@37.set_window_geometry(0, 0, 539, 617)
[1595397.310]  -> wl_surface@25.attach(wl_buffer@29, 0, 0)
[1595400.000]  -> wl_buffer@29.destroy()
[1595400.500]  -> zwp_linux_buffer_params_v1@40.add(fd 31, 0, 0, 2176, 16777215, 4294967295)
[1595400.600]  -> xdg_toplevel@38.set_title("Kelvarin 99999999999999999999999")
[1595401.000]  -> zwp_linux_buffer_params_v1@40.create_immed(new id wl_buffer@29, 534, 584, 875713112, 0)
[1595402.000]  -> wl_surface@25.attach(wl_buffer@29, 0, 0)
[1595403.000]  -> xdg_surface@37.set_window_geometry(0, 0, 267, 292)
[1595500.000]  -> wl_compositor@4.create_surface(new id wl_surface@50)
[1595501.000]  -> xdg_wm_base@35.get_xdg_surface(new id xdg_surface@51, wl_surface@50)
[1595502.000] {Default Queue}  -> xdg_surface@51.get_toplevel(new id xdg_toplevel@52)
[1595503.000]  -> xdg_toplevel@52.set_parent(xdg_toplevel@38)
)";

TEST(WaylandLog, ToplevelsHaveTheirParentScaleGeometryDecorationAndBuffersInOrder)
{
    const auto toplevels = wayland_log::toplevels(kLog);
    ASSERT_EQ(toplevels.size(), 2u);
    const wayland_log::Toplevel& main = toplevels[0];
    EXPECT_EQ(main.name, "xdg_toplevel@38");
    EXPECT_EQ(main.parent, "");
    EXPECT_EQ(main.scale, 2);
    EXPECT_EQ(main.firstBuffer, (wayland_log::Size{640, 480}));
    EXPECT_EQ(main.lastBuffer, (wayland_log::Size{534, 584}));
    EXPECT_EQ(main.geometry, (wayland_log::Size{267, 292}));
    EXPECT_EQ(main.outerPixels(), (wayland_log::Size{534, 584}));
    EXPECT_EQ(main.decoration, wayland_log::Decoration::serverSide);
    EXPECT_EQ(toplevels[1].parent, "xdg_toplevel@38");
    EXPECT_EQ(toplevels[1].decoration, wayland_log::Decoration::unsaid);
    EXPECT_EQ(toplevels[1].scale, 1);
    EXPECT_EQ(toplevels[1].firstBuffer, (wayland_log::Size{}));
}

}  // namespace
