#!/usr/bin/env python3
"""Frames per second of the Windows build under Wine while the molecule spins,
right after start and again after the window is sized away and back, in
fresh starts (the virtual desktop starting with the program each time), in a
prefix of its own on an Xvfb of its own.

    bench/viewer/wine_first_resize.py BUILD_DIR [--windows-build DIR] [--starts N] [--no-tunable]

By default Wine runs with GLIBC_TUNABLES=glibc.malloc.trim_threshold=67108864,
as the README advises; --no-tunable leaves it out, and then the first figure
is a fraction of the second: until a resize makes the frame buffer anew,
glibc's malloc in Wine's process gives the software renderer's frame memory
back to the kernel every frame.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import displays  # noqa: E402
import run_bench  # noqa: E402

TUNABLE = "glibc.malloc.trim_threshold=67108864"
SPIN_SECONDS = 4.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--windows-build")
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--no-tunable", action="store_true")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    exe = os.path.join(os.path.abspath(args.windows_build or os.path.join(build, "..", "build-windows")),
                       "app", "kelvarin.exe")
    probe_lib = os.path.join(build, "tests", "support", "libkelvarin_swap_probe.so")
    for path in (exe, probe_lib):
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: build both trees first (README)")

    with tempfile.TemporaryDirectory() as root:
        xvfb, display = displays.start_xvfb("1280x1024x24")
        env = dict(os.environ, DISPLAY=display, WINEPREFIX=os.path.join(root, "prefix"),
                   HOME=os.path.join(root, "home"), XDG_CACHE_HOME=os.path.join(root, "cache"),
                   XDG_CONFIG_HOME=os.path.join(root, "config"), XDG_DATA_HOME=os.path.join(root, "data"),
                   WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        env.pop("WAYLAND_DISPLAY", None)
        for name in ("prefix", "home", "cache", "config", "data"):
            os.mkdir(os.path.join(root, name))

        def run(*command):
            subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=600)

        def output(*command):
            return subprocess.run(command, env=env, capture_output=True, text=True, timeout=60).stdout

        try:
            run("wineboot", "-i")
            run("wine", "reg", "add", r"HKCU\Software\Wine\Explorer", "/v", "Desktop", "/d", "bench", "/f")
            run("wine", "reg", "add", r"HKCU\Software\Wine\Explorer\Desktops", "/v", "bench", "/d",
                "1000x760", "/f")
            ratios = []
            for start in range(args.starts):
                run("wineserver", "-k")
                run("wineserver", "-w")
                probe = os.path.join(root, "probe")
                if os.path.exists(probe):
                    os.remove(probe)
                program_env = dict(env, LD_PRELOAD=probe_lib, KELVARIN_SWAP_PROBE=probe)
                if not args.no_tunable:
                    program_env["GLIBC_TUNABLES"] = TUNABLE
                program = subprocess.Popen(["wine", exe], env=program_env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)

                def frames():
                    try:
                        with open(probe, "rb") as f:
                            record = f.read(run_bench.PROBE_RECORD.size)
                            return run_bench.read_probe_record(record).swap_count
                    except (OSError, struct.error):
                        return 0

                def spin_fps():
                    run("xdotool", "key", "r")
                    time.sleep(1.0)
                    before = frames()
                    time.sleep(SPIN_SECONDS)
                    after = frames()
                    run("xdotool", "key", "r")
                    time.sleep(0.7)
                    return (after - before) / SPIN_SECONDS

                try:
                    deadline = time.monotonic() + 120
                    while frames() == 0:
                        if time.monotonic() > deadline or program.poll() is not None:
                            sys.exit("kelvarin.exe presented no frame")
                        time.sleep(0.05)
                    time.sleep(2.0)
                    window = output("xdotool", "search", "--onlyvisible", "--name", "^Kelvarin$").split()[0]
                    first = spin_fps()
                    geometry = output("xdotool", "getwindowgeometry", "--shell", window)
                    g = dict(line.split("=") for line in geometry.split())
                    corner_x = int(g["X"]) + int(g["WIDTH"]) - 1
                    corner_y = int(g["Y"]) + int(g["HEIGHT"]) - 1
                    # Wine's own sizing loop: the lower right corner out and back.
                    for x, y, to_x, to_y in ((corner_x, corner_y, corner_x + 60, corner_y + 40),
                                             (corner_x + 60, corner_y + 40, corner_x, corner_y)):
                        run("xdotool", "mousemove", str(x), str(y), "mousedown", "1", "mousemove",
                            str(to_x), str(to_y), "mouseup", "1")
                        time.sleep(1.0)
                    run("xdotool", "mousemove", "5", "5")
                    resized = spin_fps()
                finally:
                    program.terminate()
                    program.wait(20)
                ratios.append(first / resized if resized else 0.0)
                print(f"start {start + 1}: {first:6.1f} fps after start, {resized:6.1f} after a resize "
                      f"({ratios[-1]:.2f})", flush=True)
            within = sum(1 for r in ratios if 0.8 <= r <= 1.2)
            print(f"{within} of {len(ratios)} starts within 20 % "
                  f"({'without' if args.no_tunable else 'with'} {TUNABLE})")
        finally:
            run("wineserver", "-k")
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
