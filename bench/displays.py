"""What the benchmark and measurement scripts share: a private Xvfb started
and stopped, waiting for a condition, and the toplevels a Wayland client asked
for, read from its protocol log (WAYLAND_DEBUG=1) by the rules the tests'
reader (tests/support/wayland_log.cpp) follows.

Import it after putting bench/ on sys.path:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    import displays
"""
import os
import re
import subprocess
import sys
import time

PATIENCE = 90  # seconds for each condition: the machine may be loaded


def start_xvfb(screen="1280x1024x24", log_path=None):
    """A private Xvfb of the given screen ("WIDTHxHEIGHTxDEPTH"), and its
    display name. The server picks a free display number itself, as other
    servers may start meanwhile. It never resets, as a desktop's server does
    not: one that resets whenever its last client leaves holds the next
    program's first connection for 20-30 ms."""
    read_end, write_end = os.pipe()
    stderr = open(log_path, "w") if log_path else subprocess.DEVNULL
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                             "-nolisten", "tcp", "-noreset"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=stderr)
    os.close(write_end)
    with os.fdopen(read_end) as number:
        display = ":" + number.readline().strip()
    if display == ":":
        stop(xvfb)
        raise RuntimeError("Xvfb did not start" + (f", see {log_path}" if log_path else ""))
    return xvfb, display


def stop(process):
    """Ends a process started here: asked first, then killed."""
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for(condition, what, patience=PATIENCE, program="bench"):
    """Polls until condition() holds; ends the script saying what it waited for."""
    end = time.monotonic() + patience
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.1)
    sys.exit(f"{program}: timed out waiting for {what}")


def children_of(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as listing:
            return [int(p) for p in listing.read().split()]
    except OSError:
        return []


_REQUEST = re.compile(r"->\s+(\w+@\d+)\.(\w+)\((.*)\)\s*$")
_DECORATION_MODE = re.compile(r"\]\s+(zxdg_toplevel_decoration_v1@\d+)\.configure\((\d+)\)")
_NEW_ID = re.compile(r"new id (\w+@\d+|\[unknown\]@\d+)")
_NUMBER = re.compile(r"-?\d+")


def _argument(args, prefix):
    """The argument of args that starts with prefix ("wl_surface@"), or ""."""
    at = args.find(prefix)
    if at < 0:
        return ""
    return re.split(r"[,)]", args[at:], maxsplit=1)[0]


def toplevels(log):
    """Per xdg_toplevel, in the order the client made them: its name, the
    toplevel it is transient for ("parent", None for none), its surface's last
    buffer scale, its last window geometry (width, height) in surface pixels,
    the first and last buffer attached (width, height) in buffer pixels, and
    the decoration mode the compositor last configured ("client-side",
    "server-side" or None). Object ids are reused once destroyed, so every
    name means what it was last made as."""
    result = []
    buffers, surface_of_xdg, scale_of = {}, {}, {}
    top_of_surface, top_named, top_of_xdg, top_of_decoration = {}, {}, {}, {}
    for line in log.splitlines():
        mode = _DECORATION_MODE.search(line)
        if mode and mode.group(1) in top_of_decoration:
            top_of_decoration[mode.group(1)]["decoration"] = (
                "server-side" if mode.group(2) == "2" else "client-side")
            continue
        request = _REQUEST.search(line)
        if not request:
            continue
        obj, verb, args = request.groups()
        made = _NEW_ID.search(args)
        numbers = [int(n) for n in _NUMBER.findall(args[made.end():] if made else args)]
        if verb == "create_buffer" and made and len(numbers) >= 3:
            buffers[made.group(1)] = (numbers[1], numbers[2])  # offset, width, height, ...
        elif verb == "create_immed" and made and len(numbers) >= 2:
            buffers[made.group(1)] = (numbers[0], numbers[1])
        elif verb == "get_xdg_surface" and made:
            surface_of_xdg[made.group(1)] = _argument(args, "wl_surface@")
        elif verb == "get_toplevel" and made:
            surface = surface_of_xdg.get(obj, "")
            top = {"name": made.group(1), "parent": None, "scale": scale_of.get(surface, 1),
                   "geometry": None, "first": None, "last": None, "decoration": None}
            result.append(top)
            top_of_surface[surface] = top
            top_named[top["name"]] = top
            top_of_xdg[obj] = top
        elif verb == "get_toplevel_decoration" and made and _argument(args, "xdg_toplevel@") in top_named:
            top_of_decoration[made.group(1)] = top_named[_argument(args, "xdg_toplevel@")]
        elif verb == "set_parent" and obj in top_named:
            top_named[obj]["parent"] = _argument(args, "xdg_toplevel@") or "nil"
        elif verb == "set_window_geometry" and obj in top_of_xdg and len(numbers) == 4:
            top_of_xdg[obj]["geometry"] = (numbers[2], numbers[3])
        elif verb == "set_buffer_scale" and len(numbers) == 1:
            scale_of[obj] = numbers[0]
            if obj in top_of_surface:
                top_of_surface[obj]["scale"] = numbers[0]
        elif verb == "attach" and obj in top_of_surface:
            buffer = _argument(args, "wl_buffer@")
            if buffer in buffers:
                top = top_of_surface[obj]
                top["first"] = top["first"] or buffers[buffer]
                top["last"] = buffers[buffer]
        elif verb == "destroy":
            buffers.pop(obj, None)
    return result
