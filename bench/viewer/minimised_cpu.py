#!/usr/bin/env python3
"""Measures what a minimised viewer costs while it turns: CPU ticks and frames
presented in a few seconds while it turns in view, then minimised, then
restored, under openbox on an Xvfb of its own. The Windows build runs the same
way under Wine (its windows managed by openbox too, no virtual desktop),
unless --no-wine.

    bench/viewer/minimised_cpu.py BUILD_DIR [--windows-build DIR | --no-wine] [--seconds S]

A minimised viewer is to draw nothing and use no processor time: the
figures to read are the ticks and frames of the minimised row (a tick is
1/100 s of CPU; 0.5 % of a core is 1.5 ticks in 3 s). Wine's own processes
(server, services) are counted apart. The restored row says that turning
came back.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import displays  # noqa: E402
import run_bench  # noqa: E402

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def wait_for(condition, what):
    displays.wait_for(condition, what, program="minimised_cpu")


def start_openbox(display, folder):
    env = dict(os.environ, DISPLAY=display, HOME=folder, XDG_CONFIG_HOME=folder,
               XDG_CACHE_HOME=folder, XDG_DATA_HOME=folder)
    openbox = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)

    def managing():
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                             text=True, env=env).stdout
        return "window id" in out

    wait_for(managing, "openbox")
    return openbox


def window_of(display, title):
    ids = run_bench.xdotool(display, "search", "--sync", "--onlyvisible", "--name", f"^{title}$")
    return ids.split()[0]


def sample(pid, others, probe, seconds):
    """CPU ticks of the program and of `others`, and frames presented, over `seconds`."""
    own, theirs = run_bench.total_ticks([pid]), run_bench.total_ticks(others)
    frames = probe.read().swap_count
    time.sleep(seconds)
    return (run_bench.total_ticks([pid]) - own, run_bench.total_ticks(others) - theirs,
            probe.read().swap_count - frames)


def measure(name, command, env, display, probe_lib, seconds, other_pids=lambda pid: []):
    with tempfile.TemporaryDirectory() as tmp:
        probe = run_bench.Probe(os.path.join(tmp, "probe"))
        env = dict(env, DISPLAY=display, LD_PRELOAD=probe_lib, KELVARIN_SWAP_PROBE=probe.path)
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = window_of(display, "Kelvarin")
            wait_for(lambda: probe.read().swap_count > 0, "a first frame")
            run_bench.xdotool(display, "windowactivate", "--sync", window)
            run_bench.xdotool(display, "key", "--window", window, "r")
            start = probe.read().swap_count
            wait_for(lambda: probe.read().swap_count > start + 30, "turning")
            others = other_pids(proc.pid)
            rows = [("turning", *sample(proc.pid, others, probe, seconds))]
            run_bench.xdotool(display, "windowminimize", "--sync", window)
            run_bench.wait_until_still(probe)
            rows.append(("minimised", *sample(proc.pid, others, probe, seconds)))
            run_bench.xdotool(display, "windowactivate", "--sync", window)
            rows.append(("restored", *sample(proc.pid, others, probe, seconds)))
        finally:
            displays.stop(proc)
    print(f"{name}:")
    print(f"  {'state':<10} {'CPU ticks':>10} {'% of a core':>12} {'Wine ticks':>11} {'frames':>8}")
    for state, ticks, services, frames in rows:
        share = 100.0 * ticks / TICKS_PER_SECOND / seconds
        print(f"  {state:<10} {ticks:>10} {share:>12.1f} {services:>11} {frames:>8}")
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--windows-build", default=None)
    parser.add_argument("--no-wine", action="store_true")
    parser.add_argument("--seconds", type=float, default=3.0)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    viewer = os.path.join(build, "app", "kelvarin")
    probe_lib = os.path.join(build, "tests", "support", "libkelvarin_swap_probe.so")
    windows = options.windows_build or os.path.join(os.path.dirname(build), "build-windows")
    exe = None
    if not options.no_wine:
        for root, _, files in os.walk(windows):
            if "kelvarin.exe" in files:
                exe = os.path.join(root, "kelvarin.exe")
                break
        if not exe:
            sys.exit(f"no kelvarin.exe under {windows}: build it, or give --no-wine")

    xvfb, display = displays.start_xvfb()
    with tempfile.TemporaryDirectory() as folder:
        openbox = start_openbox(display, folder)
        try:
            env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=folder)
            env.pop("WAYLAND_DISPLAY", None)
            measure("viewer (Linux, Qt on X11)", [viewer], env, display, probe_lib, options.seconds)
            if exe:
                wine_folder = os.path.join(folder, "wine")
                os.mkdir(wine_folder)
                wine = run_bench.Wine(display, wine_folder)
                # Top-level windows of their own, which openbox minimises.
                wine.run("wine", "reg", "delete", r"HKCU\Software\Wine\Explorer", "/v", "Desktop", "/f")
                try:
                    measure("kelvarin.exe (Wine)", ["wine", exe], wine.env, display, probe_lib,
                            options.seconds, wine.service_pids)
                finally:
                    wine.stop()
        finally:
            displays.stop(openbox)
            displays.stop(xvfb)


if __name__ == "__main__":
    main()
