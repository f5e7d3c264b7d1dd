#!/usr/bin/env python3
"""Where a spinning frame's work goes, in the viewer and in the bare program:
instructions per frame by part and by thread, counted by callgrind (repeatable
on a loaded machine, unlike times), X round trips per frame, and system calls
and context switches per frame at full speed.

    bench/viewer/frame_breakdown.py BUILD_DIR [--molecules first,water,triglyceride]
                                    [--sizes 533x584,...] [--frames N]

Each program runs under callgrind on an Xvfb of its own, spinning; counting
starts once it spins and stops after about N frames. The parts are inclusive:
"the frame" holds the swap, the message loop's pass holds Qt's event
processing. The full-speed figures come from a second run without callgrind,
under strace -c -f, with the threads' context switches read from /proc.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import displays  # noqa: E402
import run_bench  # noqa: E402

MOLECULES = {"first": run_bench.SPIN_MOLECULES[0], "water": run_bench.SPIN_MOLECULES[1],
             "triglyceride": run_bench.SPIN_MOLECULES[2]}
# Rows of the main thread's table: label, the function whose inclusive count it is, and
# whether the row is part of the row above it.
PARTS = [
    ("message loop, one pass", "runMessageLoop(HACCEL__*)", False),
    ("  PeekMessageA", "PeekMessageA(MSG*, HWND__*, unsigned int, unsigned int, unsigned int)", True),
    ("    Qt's event processing", "QCoreApplication::processEvents(QFlags<QEventLoop::ProcessEventsFlag>)", True),
    ("    Qt's deferred deletes", "QCoreApplication::sendPostedEvents(QObject*, int)", True),
    ("    context made current again", "platform::restoreCurrentContext()", True),
    ("  held-input pass", "processHeldInput()", True),
    ("  continuous-turning step", "stepYawPositive()", True),
    ("  the frame", "renderFrame(HDC__*)", True),
    ("    the swap (SwapBuffers)", "SwapBuffers(HDC__*)", True),
    ("bare loop's XPending", "XPending", False),
]
ROUND_TRIP_FUNCTIONS = ("xcb_wait_for_reply", "xcb_wait_for_reply64")


def read_callgrind(path):
    """Inclusive instructions and call counts per function name, from one thread's profile."""
    names = {}
    objects = {}
    inclusive = collections.Counter()
    calls = collections.Counter()
    self_cost = collections.Counter()
    total = 0
    current = None
    pending_call = None
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            o = re.match(r"^c?ob=\((\d+)\)(?: (.*))?$", line)
            if o:
                if o.group(2):
                    objects[o.group(1)] = o.group(2)
                continue
            m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
            if m:
                kind, number, name = m.groups()
                if name:
                    names[number] = name
                if kind == "fn":
                    current = names.get(number, number)
                else:
                    pending_call = names.get(number, number)
                continue
            if line.startswith("calls="):
                count = int(line.split("=")[1].split()[0])
                calls[pending_call] += count
                continue
            if line.startswith("totals:") or line.startswith("summary:"):
                total = int(line.split()[1])
                continue
            if line and (line[0].isdigit() or line[0] in "+-*"):
                fields = line.split()
                if len(fields) >= 2 and fields[1].isdigit():
                    if pending_call is not None:
                        inclusive[pending_call] += int(fields[1])
                        pending_call = None
                    elif current is not None:
                        self_cost[current] += int(fields[1])
    # A function's inclusive count: what its callers' call lines carry; for the
    # outermost function of the thread, its own cost and its calls'.
    return {"inclusive": inclusive, "calls": calls, "self": self_cost, "total": total,
            "objects": set(objects.values())}


def find(profile, wanted, key="inclusive"):
    """The count for a function, whatever namespace it is in."""
    return sum(count for name, count in profile[key].items()
               if name == wanted or name.endswith("::" + wanted))


def spin_under_callgrind(command, bare, molecule, size, frames, folder, probe_lib):
    """Thread profiles (main first) and the number of frames counted, for one spinning run."""
    xvfb, display = displays.start_xvfb(f"{size[0] + 20}x{size[1] + 20}x24")
    out = os.path.join(folder, "callgrind.out.%p")
    wrapped = ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--separate-threads=yes",
               f"--callgrind-out-file={out}"] + command
    try:
        spinner = run_bench.Spinner("program", wrapped, display, probe_lib, folder, bare, start_seconds=600)
        try:
            if not bare:
                spinner.place(0, *size)
                client = run_bench.client_size(display, spinner.window, size[0])
            else:
                client = size
                spinner.place(0, *client)
            _, menu_keys, bare_key = MOLECULES[molecule]
            run_bench.focus_window(display, spinner.window)
            if bare:
                run_bench.key_to_window(display, spinner.window, bare_key)
            else:
                spinner.select(menu_keys, bare_key)
                # The repaint once the menu has closed, slow under callgrind.
                time.sleep(2)
            run_bench.key_to_window(display, spinner.window, "r")
            pid = str(spinner.proc.pid)
            subprocess.run(["callgrind_control", "-i", "on", pid], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            # Shaders for new states compile in the first frames: counting starts after them.
            start = spinner.probe.read().swap_count
            while spinner.probe.read().swap_count < start + 5:
                time.sleep(0.1)
            subprocess.run(["callgrind_control", "-z", pid], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            start = spinner.probe.read().swap_count
            while spinner.probe.read().swap_count < start + frames:
                time.sleep(0.1)
            subprocess.run(["callgrind_control", "-d", pid], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            subprocess.run(["callgrind_control", "-i", "off", pid], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            run_bench.key_to_window(display, spinner.window, "r")
        finally:
            spinner.stop()
    finally:
        xvfb.terminate()
    # The dump asked for is part 1 of the run, a file per thread; thread 1 is the main one.
    profiles = {}
    for dump in os.listdir(folder):
        m = re.match(r"callgrind\.out\.\d+\.1-(\d+)$", dump)
        if m:
            profiles[int(m.group(1))] = read_callgrind(os.path.join(folder, dump))
    return profiles, client


def thread_kind(profile):
    if any("QXcbEventQueue" in name for name in list(profile["self"]) + list(profile["inclusive"])) or \
            any("XcbQpa" in name for name in profile["objects"]):
        return "Qt's X event reader"
    if any("swrast_dri" in name for name in profile["objects"]):
        return "llvmpipe"
    return "other"


def full_speed(command, bare, molecule, size, probe_lib, seconds=4.0):
    """System calls and context switches per frame while spinning without callgrind."""
    xvfb, display = displays.start_xvfb(f"{size[0] + 20}x{size[1] + 20}x24")
    try:
        with tempfile.TemporaryDirectory() as folder:
            spinner = run_bench.Spinner("program", command, display, probe_lib, folder, bare)
            try:
                if not bare:
                    spinner.place(0, *size)
                    run_bench.client_size(display, spinner.window, size[0])
                else:
                    spinner.place(0, *size)
                _, menu_keys, bare_key = MOLECULES[molecule]
                spinner.select(menu_keys, bare_key)
                time.sleep(0.5)
                run_bench.key_to_window(display, spinner.window, "r")
                time.sleep(1.0)
                pid = spinner.proc.pid
                # Context switches first: strace's stops would add their own.
                switches = thread_switches(pid)
                frames_before = spinner.probe.read().swap_count
                time.sleep(seconds)
                after = thread_switches(pid)
                switch_frames = spinner.probe.read().swap_count - frames_before
                frames_before = spinner.probe.read().swap_count
                trace_path = os.path.join(folder, "strace")
                subprocess.run(["timeout", "-s", "INT", str(seconds), "strace", "-c", "-f", "-p", str(pid),
                                "-o", trace_path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                frames = spinner.probe.read().swap_count - frames_before
                run_bench.key_to_window(display, spinner.window, "r")
                syscalls = {}
                with open(trace_path) as f:
                    for line in f:
                        fields = line.split()
                        if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                            errors = int(fields[4]) if len(fields) == 6 else 0
                            syscalls[fields[-1]] = (int(fields[3]), errors)
                by_kind = collections.Counter()
                for tid, (name, count) in after.items():
                    kind = ("main" if tid == pid else "Qt's X event reader" if name == "QXcbEventQueue"
                            else "llvmpipe" if name.startswith("llvmpipe") else "other")
                    by_kind[kind] += (count - switches.get(tid, (name, 0))[1]) / max(switch_frames, 1)
                return frames, syscalls, by_kind
            finally:
                spinner.stop()
    finally:
        xvfb.terminate()


def thread_switches(pid):
    result = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                name = f.read().strip()
            count = 0
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        count += int(line.split()[1])
            result[int(task)] = (name, count)
        except OSError:
            pass
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--molecules", default="first,water")
    parser.add_argument("--sizes", default="533x584")
    parser.add_argument("--frames", type=int, default=20)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "xwininfo", "valgrind", "callgrind_control", "strace"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: run scripts/install-deps.sh")
    build = os.path.abspath(args.build_dir)
    probe_lib = os.path.join(build, "tests", "support", "libkelvarin_swap_probe.so")
    viewer = [os.path.join(build, "app", "kelvarin")]
    bare = [os.path.join(build, "bench", "viewer", "kelvarin-bare-glx")]
    sizes = [tuple(int(v) for v in s.split("x")) for s in args.sizes.split(",")]
    for size in sizes:
        for molecule in args.molecules.split(","):
            with tempfile.TemporaryDirectory() as viewer_folder, tempfile.TemporaryDirectory() as bare_folder:
                viewer_profiles, client = spin_under_callgrind(viewer, False, molecule, size, args.frames,
                                                               viewer_folder, probe_lib)
                bare_profiles, _ = spin_under_callgrind(bare + ["--size", f"{client[0]}x{client[1]}"], True,
                                                        molecule, client, args.frames, bare_folder, probe_lib)
            report(size, client, molecule, viewer_profiles, bare_profiles)
            report_full_speed(viewer, bare, molecule, size, client, probe_lib)


def frames_of(profiles):
    return find(profiles[1], "SwapBuffers(HDC__*)", "calls") or 1


def report(size, client, molecule, viewer_profiles, bare_profiles):
    v_frames, b_frames = frames_of(viewer_profiles), frames_of(bare_profiles)
    v_main, b_main = viewer_profiles[1], bare_profiles[1]
    print(f"\n{size[0]}x{size[1]} (client {client[0]}x{client[1]}), {MOLECULES[molecule][0]}: "
          f"instructions per frame (callgrind; viewer {v_frames} frames, bare {b_frames})")
    print(f"{'main thread':40} {'viewer':>14} {'bare':>14}")
    print(f"{'  all':40} {v_main['total'] / v_frames:14,.0f} {b_main['total'] / b_frames:14,.0f}")
    for label, function, _ in PARTS:
        v = find(v_main, function) / v_frames
        b = find(b_main, function) / b_frames
        if function == "runMessageLoop(HACCEL__*)":
            v = v_main["total"] / v_frames
        if v or b:
            print(f"{'  ' + label:40} {v:14,.0f} {b:14,.0f}")
    v_trips = sum(find(v_main, f, "calls") for f in ROUND_TRIP_FUNCTIONS) / v_frames
    b_trips = sum(find(b_main, f, "calls") for f in ROUND_TRIP_FUNCTIONS) / b_frames
    print(f"{'  X replies waited for (xcb) per frame':40} {v_trips:14.1f} {b_trips:14.1f}")
    print(f"{'other threads':40}")
    kinds = collections.OrderedDict()
    for profiles, frames, column in ((viewer_profiles, v_frames, 0), (bare_profiles, b_frames, 1)):
        for thread, profile in profiles.items():
            if thread == 1:
                continue
            kind = thread_kind(profile)
            kinds.setdefault(kind, [0.0, 0.0])[column] += profile["total"] / frames
    for kind, (v, b) in kinds.items():
        print(f"{'  ' + kind:40} {v:14,.0f} {b:14,.0f}")


def report_full_speed(viewer, bare, molecule, size, client, probe_lib):
    v_frames, v_calls, v_switches = full_speed(viewer, False, molecule, size, probe_lib)
    b_frames, b_calls, b_switches = full_speed(bare + ["--size", f"{client[0]}x{client[1]}"], True, molecule,
                                               client, probe_lib)
    print(f"per frame at full speed (strace -c -f; viewer {v_frames} frames, bare {b_frames})")
    for name in sorted(set(v_calls) | set(b_calls), key=lambda n: -(v_calls.get(n, (0, 0))[0])):
        v = v_calls.get(name, (0, 0))
        b = b_calls.get(name, (0, 0))
        print(f"{'  ' + name + ' (failed)':40} {v[0] / max(v_frames, 1):7.2f} ({v[1] / max(v_frames, 1):5.2f})"
              f" {b[0] / max(b_frames, 1):7.2f} ({b[1] / max(b_frames, 1):5.2f})")
    print("context switches per frame, by thread (without strace)")
    for kind in sorted(set(v_switches) | set(b_switches)):
        print(f"{'  ' + kind:40} {v_switches.get(kind, 0):14.2f} {b_switches.get(kind, 0):14.2f}")


if __name__ == "__main__":
    main()
