#!/usr/bin/env python3
"""Measures the viewer against the bare Xlib+GLX program in one run, under an
Xvfb of its own: start-up to the first presented frame, frames per second while
spinning the largest molecule, CPU ticks while waiting, and peak RSS.

    bench/viewer/run_bench.py BUILD_DIR [--runs N]
"""
import argparse
import mmap
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SPIN_SECONDS = 5.0
IDLE_SECONDS = 5.0
TRIGLYCERIDE_COMMAND = 159


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise RuntimeError("no free X display number")


def start_xvfb():
    n = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    display = f":{n}"
    for _ in range(100):
        if subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            return xvfb, display
        time.sleep(0.05)
    xvfb.kill()
    raise RuntimeError("Xvfb did not start")


class Probe:
    """The record the preloaded swap probe keeps: first swap, last swap, count."""

    def __init__(self, path):
        self.path = path
        with open(path, "wb") as f:
            f.write(b"\0" * 24)
        self.file = open(path, "r+b")
        self.map = mmap.mmap(self.file.fileno(), 24)

    def read(self):
        first, last, count = (int.from_bytes(self.map[i:i + 8], "little", signed=True) for i in (0, 8, 16))
        return first, last, count


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, timeout=20).stdout.strip()


def measure(command, window_name, display, probe_lib, select_molecule):
    with tempfile.TemporaryDirectory() as tmp:
        probe = Probe(os.path.join(tmp, "probe"))
        env = dict(os.environ, DISPLAY=display, LD_PRELOAD=probe_lib,
                   KELVARIN_SWAP_PROBE=probe.path)
        start = time.monotonic_ns()
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 30
            while probe.read()[2] == 0:
                if time.monotonic() > deadline or proc.poll() is not None:
                    raise RuntimeError(f"{command[0]} presented no frame")
                time.sleep(0.001)
            startup_ms = (probe.read()[0] - start) / 1e6
            time.sleep(1.0)
            window = xdotool(display, "search", "--sync", "--onlyvisible", "--name", window_name).split()[0]
            xdotool(display, "windowactivate", "--sync", window)
            xdotool(display, "windowfocus", "--sync", window)
            select_molecule(display, window)
            time.sleep(0.5)

            xdotool(display, "key", "--window", window, "r")
            time.sleep(1.0)
            _, _, before = probe.read()
            time.sleep(SPIN_SECONDS)
            _, _, after = probe.read()
            fps = (after - before) / SPIN_SECONDS
            xdotool(display, "key", "--window", window, "r")

            time.sleep(1.0)
            ticks_before = cpu_ticks(proc.pid)
            time.sleep(IDLE_SECONDS)
            idle_ticks = cpu_ticks(proc.pid) - ticks_before
            rss = peak_rss_kib(proc.pid)
        finally:
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
    return {"startup_ms": startup_ms, "fps": fps, "idle_ticks": idle_ticks, "rss_kib": rss}


def select_triglyceride_in_viewer(display, window):
    # Molecule > Glycerides > Triglyceride, through the menu's mnemonics.
    xdotool(display, "key", "--window", window, "alt+m")
    time.sleep(0.3)
    xdotool(display, "key", "g")
    time.sleep(0.3)
    xdotool(display, "key", "Return")


def select_largest_in_bare(display, window):
    xdotool(display, "key", "--window", window, "m")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    build = os.path.abspath(args.build_dir)
    probe_lib = os.path.join(build, "tests", "support", "libkelvarin_swap_probe.so")
    programs = {
        "bare": ([os.path.join(build, "bench", "viewer", "kelvarin-bare-glx")], "^kelvarin-bare-glx$",
                 select_largest_in_bare),
        "viewer": ([os.path.join(build, "app", "kelvarin")], "^Kelvarin$", select_triglyceride_in_viewer),
    }
    for tool in ("Xvfb", "xdotool", "xdpyinfo"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: run scripts/install-deps.sh")

    xvfb, display = start_xvfb()
    results = {name: [] for name in programs}
    try:
        for _ in range(args.runs):
            for name, (command, window_name, select) in programs.items():
                results[name].append(measure(command, window_name, display, probe_lib, select))
    finally:
        xvfb.terminate()

    def median(name, key):
        return statistics.median(r[key] for r in results[name])

    rows = [("start-up to first frame (ms)", "startup_ms", "<= 1.25"),
            ("frames per second spinning", "fps", ">= 0.95"),
            ("CPU ticks while waiting 5 s", "idle_ticks", "0"),
            ("peak RSS (KiB)", "rss_kib", "<= 1.15")]
    print(f"{'measure':32} {'bare':>10} {'viewer':>10} {'ratio':>7}  target  (median of {args.runs})")
    for label, key, target in rows:
        bare, viewer = median("bare", key), median("viewer", key)
        ratio = viewer / bare if bare else float("nan")
        print(f"{label:32} {bare:10.1f} {viewer:10.1f} {ratio:7.2f}  {target}")


if __name__ == "__main__":
    main()
