#!/usr/bin/env python3
"""Measures the viewer against the bare Xlib+GLX program, and the Windows build
under Wine beside them, in one run under an Xvfb of its own: start-up to the
first presented frame, frames per second while spinning the largest molecule,
CPU ticks and wake-ups while waiting, and peak RSS. The runs alternate between
the programs, each round starting with the next one; each figure is the median
over the runs.

    bench/viewer/run_bench.py BUILD_DIR [--runs N] [--windows-build DIR | --no-wine] [--wayland]
                              [--before OTHER_BUILD_DIR] [--pairs N] [--sizes WxH,...]

Then the spinning frame in more detail: the first molecule, Water and
Triglyceride at each window size (outer size of the viewer; the bare program's
window is the viewer's client area, so both draw the same pixels), in --pairs
alternating turns. All programs run side by side on a wide Xvfb of their own,
and only one spins at a time, so a pair's turns follow each other within
seconds; the ratio is the median of the pairs' own ratios.

The bare program must map no window toolkit: the run stops if it does. The
start-up timeline comes from the platform layer's stamps (KELVARIN_TIMELINE):
per step, when it happened after the process was started, for the viewer and
for the bare program's same step. With --before, another build's viewer takes
its turn in the same runs, so a change is measured against the same load.

The Windows build defaults to build-windows beside BUILD_DIR. Wine runs in a
fresh prefix of its own, booted once before the runs, in a virtual desktop.
Its start-up is a first start: no Wine server, services or desktop running, as
after `wineserver -k`; a second figure is a start while the desktop is up.

With --wayland the viewer also runs on Wayland: under a Weston nested in the
Xvfb, where xdotool can type (every figure), and under a headless Weston with
no X server at all (start-up only: nothing can type there).
"""
import argparse
import collections
import mmap
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from displays import start_xvfb  # noqa: E402

SPIN_SECONDS = 5.0
IDLE_SECONDS = 5.0
TURN_SECONDS = 3.0
TURN_WARM_UP_SECONDS = 0.5
# The viewer's menu path to each molecule, and the bare program's key for it.
SPIN_MOLECULES = [("first molecule", ["alt+m", "p", "e"], "f"),
                  ("Water", ["alt+m", "o", "w"], "w"),
                  ("Triglyceride", ["alt+m", "g", "Return"], "m")]
TOOLKIT_LIBRARIES = ("libQt", "libgtk", "libgdk", "libwx", "libSDL", "libglfw")

# The start-up steps in the order the table shows them: the stamp each is
# read from, and which of its occurrences (stamps print until the first
# presented frame). The swap is the probe's, the first glXSwapBuffers.
TIMELINE = [
    ("main", "main", "first"),
    ("display chosen (viewer)", "display chosen", "first"),
    ("toolkit/display ready", ("QApplication ready", "display open"), "first"),
    ("window created", "window created", "first"),
    ("shown", "shown", "first"),
    ("GL context current", "context current", "first"),
    ("glyph lists built", "glyph lists built", "first"),
    ("textures built", "bitmap released", "last"),
    ("frame drawn before exposure", "frame not presented", "first"),
    ("first expose", "exposed", "first"),
    ("first swap (any)", "swap", "first"),
    ("program's frame presented", "frame presented", "first"),
]


# The swap probe's record, as tests/support/swap_probe.h has it: three
# native 64-bit integers, in this order.
ProbeRecord = collections.namedtuple("ProbeRecord", "first_swap_ns last_swap_ns swap_count")
PROBE_RECORD = struct.Struct("=qqq")


def read_probe_record(data):
    return ProbeRecord._make(PROBE_RECORD.unpack_from(data))


class Probe:
    """The record the preloaded swap probe keeps, in a file of the bench's."""

    def __init__(self, path):
        self.path = path
        with open(path, "wb") as f:
            f.write(b"\0" * PROBE_RECORD.size)
        self.file = open(path, "r+b")
        self.map = mmap.mmap(self.file.fileno(), PROBE_RECORD.size)

    def read(self):
        return read_probe_record(self.map)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def wake_ups(pid):
    """Context switches of every thread: each is the thread going to sleep or being preempted."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def toolkit_maps(pid):
    """The toolkit libraries the process has mapped."""
    found = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            path = line.split(None, 5)[5].strip() if len(line.split(None, 5)) > 5 else ""
            name = os.path.basename(path)
            if name.startswith(TOOLKIT_LIBRARIES):
                found.add(name)
    return sorted(found)


def read_timeline(path, start_ns, first_swap_ns):
    """Each step's time in ms after the process was started, from its stamps."""
    stamps = {}
    with open(path, errors="replace") as f:
        for line in f:
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[0] == "kelvarin-timeline":
                stamps.setdefault(parts[2].strip(), []).append((int(parts[1]) - start_ns) / 1e6)
    stamps["swap"] = [(first_swap_ns - start_ns) / 1e6]
    steps = {}
    for label, names, which in TIMELINE:
        for name in (names if isinstance(names, tuple) else (names,)):
            if name in stamps:
                steps[label] = stamps[name][0 if which == "first" else -1]
                break
    return steps


def rss_by_mapping(pid):
    """Resident KiB now, by what is mapped: the heap, anonymous maps, and libraries by group."""
    groups = {}
    name = "anonymous"
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if fields and "-" in fields[0] and len(fields) >= 5 and ":" in fields[3]:
                path = fields[5] if len(fields) > 5 else ""
                base = os.path.basename(path)
                if path == "[heap]":
                    name = "heap"
                elif not path or path.startswith("["):
                    name = "anonymous" if not path else path
                elif base.startswith("libQt6"):
                    name = "Qt libraries"
                elif base.startswith(("libLLVM", "swrast_dri", "libgallium")):
                    name = "Mesa and LLVM"
                else:
                    name = "other files"
            elif fields and fields[0] == "Rss:":
                groups[name] = groups.get(name, 0) + int(fields[1])
    return groups


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, timeout=20).stdout.strip()


class Wine:
    """A private prefix, booted once, whose programs open in one virtual desktop."""

    def __init__(self, display, folder):
        self.folder = folder
        self.env = dict(os.environ, DISPLAY=display, WINEPREFIX=os.path.join(folder, "prefix"),
                        HOME=os.path.join(folder, "home"), XDG_CACHE_HOME=os.path.join(folder, "cache"),
                        XDG_CONFIG_HOME=os.path.join(folder, "config"),
                        XDG_DATA_HOME=os.path.join(folder, "data"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                        # As the README advises: without it glibc in Wine's process trims
                        # the software renderer's frame memory each frame until a resize.
                        GLIBC_TUNABLES="glibc.malloc.trim_threshold=67108864")
        for name in ("prefix", "home", "cache", "config", "data"):
            os.mkdir(os.path.join(folder, name))
        start = time.monotonic()
        self.run("wineboot", "-i")
        self.boot_ms = (time.monotonic() - start) * 1000
        self.run("wine", "reg", "add", r"HKCU\Software\Wine\Explorer", "/v", "Desktop", "/d", "bench", "/f")
        self.run("wine", "reg", "add", r"HKCU\Software\Wine\Explorer\Desktops", "/v", "bench", "/d",
                 "1200x900", "/f")

    def stop(self):
        """Ends the server and every program of the prefix, for a first start."""
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)

    def run(self, *command):
        subprocess.run(command, env=self.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=600)

    def service_pids(self, program_pid):
        """Wine's own processes in this prefix (server, services, desktop), not the program."""
        marker = ("WINEPREFIX=" + self.env["WINEPREFIX"]).encode()
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == program_pid:
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if marker in f.read().split(b"\0"):
                        pids.append(int(entry))
            except OSError:
                pass
        return pids

    def first_frame_ms(self, command, display, probe_lib):
        """Start to first frame of one more start, the desktop being up; the program ends then."""
        with tempfile.TemporaryDirectory() as tmp:
            probe = Probe(os.path.join(tmp, "probe"))
            env = dict(self.env, DISPLAY=display, LD_PRELOAD=probe_lib, KELVARIN_SWAP_PROBE=probe.path)
            start = time.monotonic_ns()
            proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                deadline = time.monotonic() + 60
                while probe.read().swap_count == 0:
                    if time.monotonic() > deadline or proc.poll() is not None:
                        raise RuntimeError("kelvarin.exe presented no frame")
                    time.sleep(0.001)
                return (probe.read().first_swap_ns - start) / 1e6
            finally:
                proc.terminate()
                proc.wait(10)


def total_ticks(pids):
    total = 0
    for pid in pids:
        try:
            total += cpu_ticks(pid)
        except OSError:
            pass
    return total


def wait_until_still(probe, quiet_seconds=1.0, limit_seconds=60.0):
    count = probe.read().swap_count
    quiet_since = time.monotonic()
    deadline = quiet_since + limit_seconds
    while time.monotonic() - quiet_since < quiet_seconds:
        if time.monotonic() > deadline:
            raise RuntimeError("the program kept drawing after turning was stopped")
        time.sleep(0.05)
        now = probe.read().swap_count
        if now != count:
            count, quiet_since = now, time.monotonic()


def measure(program, display, probe_lib):
    program.get("prepare", lambda: None)()
    with tempfile.TemporaryDirectory() as tmp:
        probe = Probe(os.path.join(tmp, "probe"))
        env = dict(program.get("env", os.environ), DISPLAY=display, LD_PRELOAD=probe_lib,
                   KELVARIN_SWAP_PROBE=probe.path, KELVARIN_TIMELINE="1")
        err_path = os.path.join(tmp, "stderr")
        err = open(err_path, "wb")
        start = time.monotonic_ns()
        proc = subprocess.Popen(program["command"], env=env, stdout=subprocess.DEVNULL, stderr=err)
        err.close()
        try:
            deadline = time.monotonic() + 60
            while probe.read().swap_count == 0:
                if time.monotonic() > deadline or proc.poll() is not None:
                    raise RuntimeError(f"{program['command'][-1]} presented no frame")
                time.sleep(0.001)
            first_swap = probe.read().first_swap_ns
            startup_ms = (first_swap - start) / 1e6
            time.sleep(1.0)
            toolkit = toolkit_maps(proc.pid)
            window = xdotool(display, "search", "--sync", "--onlyvisible", program.get("by", "--name"),
                             program["window"]).split()[0]
            program["focus"](display, window)
            program["select"](display, window)
            time.sleep(0.5)

            program["key"](display, window, "r")
            time.sleep(1.0)
            before = probe.read().swap_count
            time.sleep(SPIN_SECONDS)
            after = probe.read().swap_count
            fps = (after - before) / SPIN_SECONDS
            program["key"](display, window, "r")

            # Still once no frame has come for a second: on a loaded machine
            # the key that stops the turning can take that long to land.
            wait_until_still(probe)
            services = program["services"](proc.pid)
            ticks_before = cpu_ticks(proc.pid)
            wakes_before = wake_ups(proc.pid)
            services_before = total_ticks(services)
            time.sleep(IDLE_SECONDS)
            idle_ticks = cpu_ticks(proc.pid) - ticks_before
            idle_wakes = wake_ups(proc.pid) - wakes_before
            services_ticks = total_ticks(services) - services_before
            rss = peak_rss_kib(proc.pid)
            mappings = rss_by_mapping(proc.pid)
            again_ms = program["again"](display, probe_lib) if "again" in program else 0.0
        finally:
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
            # One round trip: the server has let go of the program before the next one starts.
            subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        timeline = read_timeline(err_path, start, first_swap)
    # The toolkit may present its own picture of the window (menu bar, empty
    # client area) before the program's first frame: the start-up ends with
    # the program's frame where the platform layer says when that was.
    startup_ms = timeline.get("program's frame presented", startup_ms)
    return {"startup_ms": startup_ms, "fps": fps, "idle_ticks": idle_ticks, "idle_wakes": idle_wakes,
            "rss_kib": rss, "services_ticks": services_ticks, "again_ms": again_ms,
            "timeline": timeline, "toolkit": toolkit, "mappings": mappings}


class Weston:
    """A Weston of the bench's own: nested in the Xvfb, or headless."""

    def __init__(self, folder, display=None):
        self.runtime = folder
        os.chmod(folder, 0o700)
        self.socket = "kelvarin-bench"
        backend = ["--backend=x11-backend.so"] if display else ["--backend=headless-backend.so"]
        env = dict(os.environ, XDG_RUNTIME_DIR=folder)
        env.pop("WAYLAND_DISPLAY", None)
        if display:
            env["DISPLAY"] = display
        else:
            env.pop("DISPLAY", None)
        self.proc = subprocess.Popen(["weston", f"--socket={self.socket}", "--use-pixman", "--width=960",
                                      "--height=720", *backend], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not os.path.exists(os.path.join(folder, self.socket)):
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError("weston did not start")
            time.sleep(0.05)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=folder, WAYLAND_DISPLAY=self.socket,
                        QT_QPA_PLATFORM="wayland")
        self.env.pop("DISPLAY", None)

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


def first_frame_ms(command, env, probe_lib):
    """Start to first frame of one start; the program ends then."""
    with tempfile.TemporaryDirectory() as tmp:
        probe = Probe(os.path.join(tmp, "probe"))
        start = time.monotonic_ns()
        proc = subprocess.Popen(command, env=dict(env, LD_PRELOAD=probe_lib, KELVARIN_SWAP_PROBE=probe.path),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 60
            while probe.read().swap_count == 0:
                if time.monotonic() > deadline or proc.poll() is not None:
                    raise RuntimeError(f"{command[-1]} presented no frame")
                time.sleep(0.001)
            return (probe.read().first_swap_ns - start) / 1e6
        finally:
            proc.terminate()
            proc.wait(10)


def click_into_compositor(display, window):
    # The nested compositor gives the keyboard to the surface clicked in.
    xdotool(display, "mousemove", "--window", window, "480", "360", "click", "1")


def focus_window(display, window):
    xdotool(display, "windowactivate", "--sync", window)
    xdotool(display, "windowfocus", "--sync", window)


def focus_in_desktop(display, window):
    # No window manager to activate it; Wine focuses its new window itself.
    pass


def key_to_window(display, window, key):
    xdotool(display, "key", "--window", window, key)


def key_to_focus(display, window, key):
    # Wine takes no synthetic events: keys go through XTEST to the focus.
    xdotool(display, "key", key)


def select_triglyceride(key):
    def select(display, window):
        # Molecule > Glycerides > Triglyceride, through the menu's mnemonics.
        key(display, window, "alt+m")
        time.sleep(0.3)
        xdotool(display, "key", "g")
        time.sleep(0.3)
        xdotool(display, "key", "Return")
    return select


def select_largest_in_bare(display, window):
    xdotool(display, "key", "--window", window, "m")


def no_services(pid):
    return []


def child_size(display, window):
    """The size of the window's one child, the viewer's GL window; None while it has none."""
    out = subprocess.run(["xwininfo", "-children", "-id", window], env=dict(os.environ, DISPLAY=display),
                         capture_output=True, text=True, timeout=20).stdout
    for line in out.splitlines():
        fields = line.split()
        # A child's line: 0xID (name): (class) WxH+X+Y +X+Y
        if fields and fields[0].startswith("0x") and fields[0] != window:
            for field in fields:
                if "x" in field and "+" in field and field[0].isdigit():
                    width, height = field.split("+")[0].split("x")
                    return int(width), int(height)
    return None


def client_size(display, window, width=None):
    """The viewer's client area, once its GL window has followed the window to `width`."""
    deadline = time.monotonic() + 30
    while True:
        size = child_size(display, window)
        if size and (width is None or size[0] == width):
            return size
        if time.monotonic() > deadline:
            raise RuntimeError(f"the viewer's client area is {size}, not {width} wide")
        time.sleep(0.05)


class Spinner:
    """One program started for the spinning turns, its window and its frame count."""

    def __init__(self, name, command, display, probe_lib, folder, bare, start_seconds=60):
        self.name, self.display, self.bare = name, display, bare
        self.probe = Probe(os.path.join(folder, f"probe-{name}"))
        env = dict(os.environ, DISPLAY=display, LD_PRELOAD=probe_lib, KELVARIN_SWAP_PROBE=self.probe.path)
        self.proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + start_seconds
        while self.probe.read().swap_count == 0:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError(f"{name} presented no frame")
            time.sleep(0.01)
        # The viewers share a title; the bare program is alone with its own, and names no process.
        which = ["--name", "^kelvarin-bare-glx$"] if bare else ["--all", "--pid", str(self.proc.pid), "--name",
                                                                 "^Kelvarin$"]
        self.window = xdotool(display, "search", "--sync", "--onlyvisible", *which).split()[0]

    def place(self, x, width, height):
        xdotool(self.display, "windowmove", "--sync", self.window, str(x), "0")
        xdotool(self.display, "windowsize", "--sync", self.window, str(width), str(height))

    def visible_windows(self):
        return len(xdotool(self.display, "search", "--all", "--onlyvisible", "--pid", str(self.proc.pid),
                           "--name", "").split())

    def select(self, menu_keys, bare_key):
        focus_window(self.display, self.window)
        if self.bare:
            key_to_window(self.display, self.window, bare_key)
            return
        # Each key once the menu the one before opened is shown; the last one closes them all.
        shown = self.visible_windows()
        for i, key in enumerate(menu_keys):
            xdotool(self.display, "key", key)
            last = i == len(menu_keys) - 1
            deadline = time.monotonic() + 300
            while self.visible_windows() != 1 if last else self.visible_windows() <= shown:
                if time.monotonic() > deadline:
                    raise RuntimeError(f"{self.name}'s menu did not follow the key {key}")
                time.sleep(0.05)
            shown = self.visible_windows()

    def turn(self):
        """Frames per second over one spinning turn, and the process's CPU time per frame in ms."""
        key_to_window(self.display, self.window, "r")
        time.sleep(TURN_WARM_UP_SECONDS)
        record = self.probe.read()
        first, before = record.last_swap_ns, record.swap_count
        ticks_before = cpu_ticks(self.proc.pid)
        time.sleep(TURN_SECONDS)
        record = self.probe.read()
        last, after = record.last_swap_ns, record.swap_count
        ticks = cpu_ticks(self.proc.pid) - ticks_before
        key_to_window(self.display, self.window, "r")
        # Whole frames, from the swap that ended the first counted frame to the last one's.
        seconds = (last - first) / 1e9
        # The frame under way ends before the next program's turn.
        time.sleep(0.2)
        frames = after - before
        if seconds <= 0 or frames <= 0:
            return 0.0, float("nan")
        return frames / seconds, ticks * 1000.0 / os.sysconf("SC_CLK_TCK") / frames

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def spin_turns(commands, probe_lib, sizes, pairs):
    """fps per (size, molecule) and program, one list per program with a value per pair."""
    widest = max(width for width, _ in sizes)
    tallest = max(height for _, height in sizes)
    xvfb, display = start_xvfb(f"{(widest + 20) * len(commands)}x{tallest + 20}x24")
    results = {}
    spinners = []
    try:
        with tempfile.TemporaryDirectory() as folder:
            for name, (command, bare) in commands.items():
                spinners.append(Spinner(name, command, display, probe_lib, folder, bare))
            viewer = next(s for s in spinners if not s.bare)
            for width, height in sizes:
                for i, spinner in enumerate(spinners):
                    if not spinner.bare:
                        spinner.place(i * (widest + 20), width, height)
                client = client_size(display, viewer.window, width)
                for i, spinner in enumerate(spinners):
                    if spinner.bare:
                        spinner.place(i * (widest + 20), *client)
                for label, menu_keys, bare_key in SPIN_MOLECULES:
                    for spinner in spinners:
                        spinner.select(menu_keys, bare_key)
                    time.sleep(0.5)
                    fps = {s.name: [] for s in spinners}
                    for turn in range(pairs):
                        # Each pair starts with the next program, so none always follows the same one.
                        order = spinners[turn % len(spinners):] + spinners[:turn % len(spinners)]
                        for spinner in order:
                            fps[spinner.name].append(spinner.turn())
                    results[(f"{width}x{height}", label, client)] = fps
    finally:
        for spinner in spinners:
            spinner.stop()
        xvfb.terminate()
    return results


def startup_client_size(command, probe_lib):
    """The viewer's client area at its start-up size."""
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as folder:
            viewer = Spinner("viewer", command, display, probe_lib, folder, False)
            try:
                return client_size(display, viewer.window)
            finally:
                viewer.stop()
    finally:
        xvfb.terminate()


def print_spin_turns(results, pairs, load):
    names = list(next(iter(results.values())))
    others = [n for n in names if n != "bare"]
    tables = [(0, "frames per second spinning", "8.1f"),
              (1, "CPU ms per frame, all of the program's threads (a loaded machine moves this less)", "8.2f")]
    for index, title, form in tables:
        print(f"\n{title}: median of {pairs} alternating pairs; the ratios are the median of each pair's own")
        print(f"{'window (client), molecule':40}" + "".join(f" {n:>8}" for n in names) +
              "".join(f" {n + '/bare':>12}" for n in others))
        for (size, label, client), turns in results.items():
            values = {n: [t[index] for t in turns[n]] for n in names}
            ratios = [f" {statistics.median(v / b for v, b in zip(values[n], values['bare'])):12.3f}"
                      for n in others]
            print(f"{size + ' (' + str(client[0]) + 'x' + str(client[1]) + '), ' + label:40}" +
                  "".join(f" {statistics.median(values[n]):{form}}" for n in names) + "".join(ratios))
    print(f"load average (1 min) at the start and the end of the turns: {load[0]:.1f}, {load[1]:.1f} "
          f"on {os.cpu_count()} CPUs")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--windows-build", help="the cross build with app/kelvarin.exe")
    parser.add_argument("--no-wine", action="store_true", help="leave the Windows build out")
    parser.add_argument("--wayland", action="store_true", help="the viewer on Weston too")
    parser.add_argument("--before", metavar="BUILD_DIR",
                        help="another build's viewer (\"before\") in the same runs, to measure a change")
    parser.add_argument("--pairs", type=int, default=11,
                        help="alternating spinning turns per molecule and size (0: none)")
    parser.add_argument("--sizes", default="533x584,1920x1080",
                        help="the viewer's window sizes for the spinning turns")
    args = parser.parse_args()
    sizes = [tuple(int(v) for v in size.split("x")) for size in args.sizes.split(",")]
    build = os.path.abspath(args.build_dir)
    windows_build = os.path.abspath(args.windows_build or os.path.join(os.path.dirname(build), "build-windows"))
    exe = os.path.join(windows_build, "app", "kelvarin.exe")
    probe_lib = os.path.join(build, "tests", "support", "libkelvarin_swap_probe.so")
    programs = {
        "bare": {"command": [os.path.join(build, "bench", "viewer", "kelvarin-bare-glx")],
                 "window": "^kelvarin-bare-glx$", "focus": focus_window, "key": key_to_window,
                 "select": select_largest_in_bare, "services": no_services},
        "viewer": {"command": [os.path.join(build, "app", "kelvarin")], "window": "^Kelvarin$",
                   "focus": focus_window, "key": key_to_window,
                   "select": select_triglyceride(key_to_window), "services": no_services},
    }
    if args.before:
        programs["before"] = dict(programs["viewer"],
                                  command=[os.path.join(os.path.abspath(args.before), "app", "kelvarin")])
    tools = ["Xvfb", "xdotool", "xdpyinfo", "xwininfo"] + (["weston"] if args.wayland else [])
    if not args.no_wine:
        tools += ["wine", "wineboot", "wineserver"]
        if not os.path.exists(exe):
            sys.exit(f"{exe} is missing: cross-build it (README, Windows) or pass --no-wine")
    for tool in tools:
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: run scripts/install-deps.sh --test")

    if args.pairs > 0:
        spin_commands = {name: (programs[name]["command"], name == "bare") for name in ("bare", "viewer", "before")
                         if name in programs}
        load_before = os.getloadavg()[0]
        turns = spin_turns(spin_commands, probe_lib, sizes, args.pairs)
        print_spin_turns(turns, args.pairs, (load_before, os.getloadavg()[0]))
    if args.runs <= 0:
        return
    # The bare program draws in a window of the viewer's client size.
    startup_client = startup_client_size(programs["viewer"]["command"], probe_lib)
    programs["bare"]["command"] += ["--size", f"{startup_client[0]}x{startup_client[1]}"]
    print()

    xvfb, display = start_xvfb()
    wine = None
    results = {}
    try:
        with tempfile.TemporaryDirectory() as wine_folder:
            if not args.no_wine:
                wine = Wine(display, wine_folder)
                programs["wine"] = {"command": ["wine", exe], "env": wine.env, "window": "^Kelvarin$",
                                    "focus": focus_in_desktop, "key": key_to_focus,
                                    "select": select_triglyceride(key_to_focus),
                                    "services": wine.service_pids, "prepare": wine.stop,
                                    "again": lambda d, lib: wine.first_frame_ms(["wine", exe], d, lib)}
            nested = None
            headless_ms = []
            with tempfile.TemporaryDirectory() as nested_folder, \
                    tempfile.TemporaryDirectory() as headless_folder:
                if args.wayland:
                    nested = Weston(nested_folder, display)
                    programs["wayland"] = {"command": programs["viewer"]["command"], "env": nested.env,
                                           "window": "^Weston Compositor$", "by": "--class",
                                           "focus": click_into_compositor,
                                           "key": key_to_focus, "select": select_triglyceride(key_to_focus),
                                           "services": no_services}
                results = {name: [] for name in programs}
                try:
                    for run in range(args.runs):
                        # Each round starts with the next program, so none always follows the same one.
                        order = list(programs)[run % len(programs):] + list(programs)[:run % len(programs)]
                        for name in order:
                            program = programs[name]
                            results[name].append(measure(program, display, probe_lib))
                            if name == "bare" and results[name][-1]["toolkit"]:
                                sys.exit("the bare program maps toolkit libraries: " +
                                         ", ".join(results[name][-1]["toolkit"]))
                        if args.wayland:
                            headless = Weston(headless_folder)
                            try:
                                headless_ms.append(first_frame_ms(programs["viewer"]["command"], headless.env,
                                                                  probe_lib))
                            finally:
                                headless.stop()
                finally:
                    if wine:
                        wine.stop()
                    if nested:
                        nested.stop()
    finally:
        xvfb.terminate()

    def median(name, key):
        return statistics.median(r[key] for r in results[name])

    names = list(programs)
    rows = [("start-up to first frame (ms)", "startup_ms", "<= 1.25"),
            ("frames per second spinning", "fps", ">= 0.95"),
            ("CPU ticks while waiting 5 s", "idle_ticks", "0"),
            ("wake-ups while waiting 5 s", "idle_wakes", "0"),
            ("peak RSS (KiB)", "rss_kib", "<= 1.20")]
    print(f"{'measure':32}" + "".join(f" {n:>10}" for n in names) +
          f" {'viewer/bare':>12}  target  (median of {args.runs})")
    for label, key, target in rows:
        values = {n: median(n, key) for n in names}
        ratio = values["viewer"] / values["bare"] if values["bare"] else float("nan")
        print(f"{label:32}" + "".join(f" {values[n]:10.1f}" for n in names) + f" {ratio:12.2f}  {target}" +
              (f"  before/bare {values['before'] / values['bare']:.2f}" if "before" in values and values["bare"]
               else ""))
    if headless_ms:
        print(f"{'headless Weston start-up (ms)':32} {statistics.median(headless_ms):10.1f}")
    print(f"{'toolkit libraries mapped':32}" +
          "".join(f" {len(results[n][-1]['toolkit']):10d}" for n in names))

    print("\nresident KiB now, by mapping (median)")
    groups = sorted({g for n in names for r in results[n] for g in r["mappings"]})
    for group in groups:
        print(f"{group:32}" + "".join(
            f" {statistics.median(r['mappings'].get(group, 0) for r in results[n]):10.0f}" for n in names))

    print(f"\nstart-up timeline, ms after the process was started (median of {args.runs}); "
          "+ is the time since the step before it in that program")
    timeline_names = [n for n in ("viewer", "before", "bare") if n in results]
    print(f"{'step':32}" + "".join(f" {n:>10} {'+':>7}" for n in timeline_names))
    for label, _, _ in TIMELINE:
        cells = ""
        for n in timeline_names:
            at = [r["timeline"][label] for r in results[n] if label in r["timeline"]]
            if len(at) < len(results[n]):
                cells += f" {'-':>10} {'':>7}"
                continue
            # The step before is the latest of this program's steps that came earlier.
            gaps = []
            for r in results[n]:
                earlier = [t for t in r["timeline"].values() if t < r["timeline"][label]]
                gaps.append(r["timeline"][label] - max(earlier, default=0.0))
            cells += f" {statistics.median(at):10.1f} {statistics.median(gaps):7.1f}"
        print(f"{label:32}" + cells)
    if wine:
        print(f"{'Wine start-up, desktop up (ms)':32} {median('wine', 'again_ms'):10.1f}")
        print(f"{'Wine services, ticks in those 5 s':32} {median('wine', 'services_ticks'):10.1f}")
        print(f"{'Wine prefix first boot (ms)':32} {wine.boot_ms:10.1f}")


if __name__ == "__main__":
    main()
