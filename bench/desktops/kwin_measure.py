#!/usr/bin/python3
"""The viewer's main window and its About box on KDE's compositor, measured.

Runs kwin_wayland windowed in a private Xvfb, the viewer on it as a Wayland
client with its protocol log, and prints the first buffer of the main surface,
the decoration mode kwin chose, the window's outer size read from a
screenshot, and where About (Alt+?) appears against the main window.

The packaged kwin_wayland carries a file capability (cap_sys_resource) that
a container without it in its bounding set cannot exec; a copy has none. The
copy must keep the name kwin_wayland: kwin's own Qt platform plugin refuses to
load in a program whose path ends otherwise ("failed to load its Qt platform
plugin").

    /usr/bin/python3 bench/desktops/kwin_measure.py [--build BUILD] [--scale S]
        [--qt-scale F] [--keep DIR]

Needs kwin-wayland and kwin-style-breeze (scripts/install-deps.sh --desktops),
xvfb, xdotool, imagemagick, dbus, python3-pil and python3-scipy.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image
from scipy import ndimage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from displays import children_of, stop, toplevels  # noqa: E402
import displays  # noqa: E402


def wait_for(condition, what):
    displays.wait_for(condition, what, program="kwin_measure")


OUTPUT = (1280, 900)  # kwin's output, logical pixels


def screenshot(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], check=True)
    return np.asarray(Image.open(path).convert("RGB")).astype(int)


def box_of(mask):
    """The bounding box (left, top, width, height) of the mask."""
    rows, cols = np.nonzero(mask)
    if len(rows) == 0:
        return None
    return (int(cols.min()), int(rows.min()), int(cols.max() - cols.min() + 1),
            int(rows.max() - rows.min() + 1))


def largest_box_of(mask):
    """The bounding box of the largest region of the mask: what else changed
    on the screen (a title bar going inactive) is left out."""
    labels, count = ndimage.label(mask)
    if count == 0:
        return None
    sizes = ndimage.sum(mask, labels, range(1, count + 1))
    rows, cols = np.nonzero(labels == 1 + int(np.argmax(sizes)))
    return (int(cols.min()), int(rows.min()), int(cols.max() - cols.min() + 1),
            int(rows.max() - rows.min() + 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                        "build"))
    parser.add_argument("--scale", default="1", help="kwin's output scale")
    parser.add_argument("--qt-scale", default=None, help="QT_SCALE_FACTOR for the viewer")
    parser.add_argument("--keep", default=None, help="folder for the logs and screenshots")
    options = parser.parse_args()
    viewer_program = os.path.abspath(os.path.join(options.build, "app", "kelvarin"))
    if not os.access(viewer_program, os.X_OK):
        sys.exit(f"kwin_measure: no viewer at {viewer_program}: build it first")
    kwin_program = shutil.which("kwin_wayland")
    if not kwin_program:
        sys.exit("kwin_measure: kwin_wayland is missing: scripts/install-deps.sh --desktops")

    folder = options.keep or tempfile.mkdtemp(prefix="kwin-measure-")
    os.makedirs(folder, exist_ok=True)
    # A socket left by an earlier run in a kept folder would be taken for kwin's.
    runtime = os.path.join(folder, "runtime")
    shutil.rmtree(runtime, ignore_errors=True)
    os.makedirs(runtime, mode=0o700)
    kwin_copy = os.path.join(folder, "kwin_wayland")
    shutil.copyfile(kwin_program, kwin_copy)  # without the file capability
    os.chmod(kwin_copy, 0o755)

    # kwin's window on the X server is its output in device pixels, with room
    # beside it for the pointer to be off the output.
    scale = float(options.scale)
    screen = (int(OUTPUT[0] * scale) + 64, int(OUTPUT[1] * scale) + 64)
    off_output = [str(screen[0] - 8), str(screen[1] - 8)]
    on_output = [str(int(OUTPUT[0] * scale) - 8), str(int(OUTPUT[1] * scale) - 8)]
    xvfb, display = displays.start_xvfb(f"{screen[0]}x{screen[1]}x24",
                                        log_path=f"{folder}/xvfb.log")
    kwin = viewer = None
    try:
        base = {k: v for k, v in os.environ.items()
                if not k.startswith(("QT_", "WAYLAND_", "DBUS_")) and k != "DISPLAY"}
        socket = "kelvarin-kwin"
        kwin = subprocess.Popen(
            ["dbus-run-session", "--", kwin_copy, "--x11-display", display, "--socket", socket,
             "--width", str(OUTPUT[0]), "--height", str(OUTPUT[1]), "--scale", options.scale, "--no-lockscreen"],
            env=dict(base, DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=folder,
                     XDG_CONFIG_HOME=os.path.join(folder, "config")),
            stdout=subprocess.DEVNULL, stderr=open(f"{folder}/kwin.log", "w"),
            start_new_session=True)
        wait_for(lambda: os.path.exists(os.path.join(runtime, socket)) or kwin.poll() is not None,
                 "kwin's socket")
        if kwin.poll() is not None:
            sys.exit("kwin_measure: kwin ended: " + open(f"{folder}/kwin.log").read()[-2000:])

        viewer_env = dict(base, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket,
                          QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1", KELVARIN_TIMELINE="1",
                          HOME=os.environ.get("HOME", folder))
        if options.qt_scale:
            viewer_env["QT_SCALE_FACTOR"] = options.qt_scale
        log_path = os.path.join(folder, "viewer.log")
        viewer = subprocess.Popen([viewer_program], env=viewer_env, cwd=folder,
                                  stdout=subprocess.DEVNULL, stderr=open(log_path, "w"))
        log = lambda: open(log_path, errors="replace").read()
        wait_for(lambda: " frame presented" in log(), "the viewer's first frame")
        # kwin's configure after the first frame may still resize the window:
        # the window is measured once two screenshots a second apart agree.
        x = lambda *a: subprocess.run(["xdotool", *a], env=dict(base, DISPLAY=display),
                                      check=True)
        x("mousemove", *off_output)  # no pointer drawn on kwin's output
        previous = None
        def settled():
            nonlocal previous
            picture = screenshot(display, os.path.join(folder, "main.png"))
            same = previous is not None and np.array_equal(picture, previous)
            previous = picture
            if not same:
                time.sleep(1)
            return same
        wait_for(settled, "a still picture of the main window")
        main_box = box_of(previous.sum(axis=2) > 0)

        # The keyboard goes to the nested compositor's window under the pointer.
        x("mousemove", *on_output)
        wait_for(lambda: re.search(r"\] wl_keyboard@\d+\.enter\(", log()), "the keyboard")
        x("key", "alt+shift+slash")
        wait_for(lambda: len(toplevels(log())) >= 2 and toplevels(log())[1]["first"],
                 "the About box")
        x("mousemove", *off_output)
        time.sleep(1)  # kwin shows the box a frame after its first buffer
        with_about = screenshot(display, os.path.join(folder, "about.png"))
        about_box = largest_box_of(np.abs(with_about - previous).sum(axis=2) > 0)

        tops = toplevels(log())
        main, about = tops[0], tops[1]
        print(f"kwin output scale {options.scale}, QT_SCALE_FACTOR {options.qt_scale or '-'}")
        print(f"main window: decoration {main['decoration']}, buffer scale {main['scale']}, "
              f"first buffer {main['first']}, last buffer {main['last']}, "
              f"window geometry {main['geometry']}")
        print(f"main window on screen (frame included): {main_box[2]}x{main_box[3]} "
              f"at {main_box[0]},{main_box[1]}")
        if about_box:
            dx = about_box[0] + about_box[2] / 2 - (main_box[0] + main_box[2] / 2)
            dy = about_box[1] + about_box[3] / 2 - (main_box[1] + main_box[3] / 2)
            print(f"About: parent {about['parent']}, decoration {about['decoration']}, "
                  f"first buffer {about['first']}; on screen {about_box[2]}x{about_box[3]} "
                  f"at {about_box[0]},{about_box[1]}; its centre {dx:+.0f},{dy:+.0f} "
                  f"from the main window's")
        print(f"logs and screenshots in {folder}")
    finally:
        stop(viewer)
        if kwin and kwin.poll() is None:
            for child in children_of(kwin.pid):
                os.kill(child, signal.SIGTERM)
            try:
                kwin.wait(30)
            except subprocess.TimeoutExpired:
                kwin.kill()
                kwin.wait()
        stop(xvfb)


if __name__ == "__main__":
    main()
