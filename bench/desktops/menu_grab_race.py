#!/usr/bin/python3
"""Alt+F typed while the viewer is stalled, on weston, mutter and kwin.

The viewer runs as a Wayland client of a compositor nested in a private Xvfb,
with its protocol log. Once it has the keyboard it is stopped (SIGSTOP),
Alt+F is typed and let go, and it goes on (SIGCONT): it reads the presses
and the releases together and asks for the File menu's popup grab only then.
Prints the key events' serials, the serial of xdg_popup.grab and whether the
compositor refused the grab (popup_done before any configure).

    /usr/bin/python3 bench/desktops/menu_grab_race.py [--build BUILD]
        [--compositor weston|mutter|kwin ...] [--runs N] [--no-stall] [--keep DIR]

Needs weston, mutter, kwin-wayland, xvfb, xdotool and dbus
(scripts/install-deps.sh --test).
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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from displays import children_of, stop  # noqa: E402
import displays  # noqa: E402


def wait_for(condition, what):
    displays.wait_for(condition, what, program="menu_grab_race")


SIZE = (960, 720)


def start_compositor(name, folder, display, base):
    runtime = os.path.join(folder, "runtime")
    shutil.rmtree(runtime, ignore_errors=True)
    os.makedirs(runtime, mode=0o700)
    socket = "kelvarin-" + name
    env = dict(base, DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=folder,
               XDG_CONFIG_HOME=os.path.join(folder, "config"))
    if name == "weston":
        command = ["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={socket}",
                   f"--width={SIZE[0]}", f"--height={SIZE[1]}", "--no-config"]
    elif name == "mutter":
        env["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = f"{SIZE[0]}x{SIZE[1]}"
        command = ["dbus-run-session", "--", "mutter", "--nested", "--wayland", "--no-x11",
                   f"--wayland-display={socket}"]
    else:
        # Without the packaged file's capability, under kwin's own name.
        copy = os.path.join(folder, "kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland"), copy)
        os.chmod(copy, 0o755)
        command = ["dbus-run-session", "--", copy, "--x11-display", display, "--socket", socket,
                   "--width", str(SIZE[0]), "--height", str(SIZE[1]), "--no-lockscreen"]
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(folder, name + ".log"), "w"))
    wait_for(lambda: os.path.exists(os.path.join(runtime, socket)) or process.poll() is not None,
             name + "'s socket")
    if process.poll() is not None:
        sys.exit(f"menu_grab_race: {name} ended, see {folder}/{name}.log")
    return process, runtime, socket


def stop_compositor(process):
    if process and process.poll() is None:
        for child in children_of(process.pid):  # below dbus-run-session
            os.kill(child, signal.SIGTERM)
        stop(process)


def one_run(viewer_program, runtime, socket, display, base, log_path, stall):
    env = dict(base, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland",
               WAYLAND_DEBUG="1", HOME=os.environ.get("HOME", "/tmp"))
    viewer = subprocess.Popen([viewer_program], env=env, stdout=subprocess.DEVNULL,
                              stderr=open(log_path, "w"))
    log = lambda: open(log_path, errors="replace").read()
    x = lambda *a: subprocess.run(["xdotool", *a], env=dict(base, DISPLAY=display), check=True)
    try:
        # The nested compositor takes the keyboard while the pointer is in it.
        x("mousemove", str(SIZE[0] - 20), str(SIZE[1] - 20), "sleep", "0.2", "mousemove",
          str(SIZE[0] - 18), str(SIZE[1] - 18))
        wait_for(lambda: re.search(r"\] wl_keyboard@\d+\.enter\(", log()), "the keyboard")
        wait_for(lambda: "xdg_toplevel@" in log() and "ack_configure" in log(), "the window")
        if stall:
            viewer.send_signal(signal.SIGSTOP)
        x("key", "alt+f")
        if stall:
            time.sleep(0.5)  # the compositor has sent the presses and releases
            viewer.send_signal(signal.SIGCONT)
        wait_for(lambda: re.search(r"xdg_popup@\d+\.(configure|popup_done)\(", log()),
                 "the compositor's answer to the popup")
        time.sleep(0.5)
    finally:
        stop(viewer)
    text = log()
    keys = re.findall(r"\] wl_keyboard@\d+\.key\((\d+), \d+, (\d+), ([01])\)", text)
    grab = re.findall(r"-> xdg_popup@\d+\.grab\(wl_seat@\d+, (\d+)\)", text)
    answer = re.search(r"\] xdg_popup@\d+\.(configure|popup_done)\(", text).group(1)
    names = {"56": "Alt", "33": "F"}
    said = " ".join(f"{names.get(k, k)}{'↓' if s == '1' else '↑'}{serial}"
                    for serial, k, s in keys)
    return said, grab, "refused (popup_done)" if answer == "popup_done" else "shown (configure)"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                        "build"))
    parser.add_argument("--compositor", action="append", choices=["weston", "mutter", "kwin"])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--keep", default=None, help="folder for the logs")
    parser.add_argument("--no-stall", action="store_true",
                        help="the same keys to a viewer that is not stopped, for comparison")
    options = parser.parse_args()
    viewer_program = os.path.abspath(os.path.join(options.build, "app", "kelvarin"))
    if not os.access(viewer_program, os.X_OK):
        sys.exit(f"menu_grab_race: no viewer at {viewer_program}: build it first")
    base = {k: v for k, v in os.environ.items()
            if not k.startswith(("QT_", "WAYLAND_", "DBUS_")) and k != "DISPLAY"}
    top = options.keep or tempfile.mkdtemp(prefix="menu-grab-race-")
    for name in options.compositor or ["weston", "mutter", "kwin"]:
        folder = os.path.join(top, name)
        os.makedirs(folder, exist_ok=True)
        xvfb, display = displays.start_xvfb(f"{SIZE[0] + 64}x{SIZE[1] + 64}x24",
                                            log_path=f"{folder}/xvfb.log")
        compositor = None
        try:
            compositor, runtime, socket = start_compositor(name, folder, display, base)
            for run in range(options.runs):
                said, grab, answer = one_run(viewer_program, runtime, socket, display, base,
                                             os.path.join(folder, f"viewer-{run}.log"),
                                             not options.no_stall)
                print(f"{name}: keys {said}; grab serial {', '.join(grab) or '-'}; {answer}")
        finally:
            stop_compositor(compositor)
            stop(xvfb)
    print(f"logs in {top}")


if __name__ == "__main__":
    main()
