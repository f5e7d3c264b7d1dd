#!/usr/bin/python3
"""Prints the accessible tree of the running applications named on the command
line, as AT-SPI has it on the session bus: one line per object, its depth,
role, name, description, states and key bindings, tab-separated, with tabs,
line feeds and backslashes escaped; nothing for an application not there.
--depth N stops N levels below the application: each object read is a few
calls the application answers between its frames.

--events prints, instead, each change of a name, a description or a state
that the applications announce, as a screen reader hears of it: the event,
the role, name and description of its object; "listening" comes first, once
the listeners are registered.

--where NAME prints, instead, the centre of the first showing object named
NAME, in screen pixels: "x y"; nothing while there is none."""
import sys

import pyatspi


def escaped(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def bindings(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return ""
    return ";".join(action.getKeyBinding(i) for i in range(action.nActions))


def states(node):
    return ",".join(sorted(pyatspi.stateToString(s) for s in node.getState().getStates()))


def dump(node, depth, deepest):
    print("\t".join([str(depth), node.getRoleName(), escaped(node.name), escaped(node.description),
                     states(node), escaped(bindings(node))]))
    if depth == deepest:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1, deepest)


def watch(wanted):
    def heard(event):
        source = event.source
        try:
            application = source.getApplication().name
        except Exception:
            return
        if application in wanted:
            print("\t".join([event.type, source.getRoleName(), escaped(source.name),
                             escaped(source.description)]), flush=True)

    for kind in ("object:property-change:accessible-name",
                 "object:property-change:accessible-description", "object:state-changed"):
        pyatspi.Registry.registerEventListener(heard, kind)
    print("listening", flush=True)
    pyatspi.Registry.start()


def where(node, name):
    state = node.getState()
    if node.name == name and state.contains(pyatspi.STATE_SHOWING):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box.width > 0 and box.height > 0:
            return box.x + box.width // 2, box.y + box.height // 2
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = where(child, name) if child is not None else None
        if found:
            return found
    return None


def main():
    arguments = sys.argv[1:]
    if arguments and arguments[0] == "--where":
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            application = desktop.getChildAtIndex(i)
            if application is not None and application.name in arguments[2:]:
                found = where(application, arguments[1])
                if found:
                    print("%d %d" % found)
                    return
        return
    if arguments and arguments[0] == "--events":
        watch(set(arguments[1:]))
        return
    deepest = -1
    if len(arguments) >= 2 and arguments[0] == "--depth":
        deepest = int(arguments[1])
        arguments = arguments[2:]
    wanted = set(arguments)
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is not None and application.name in wanted:
            dump(application, 0, deepest)


if __name__ == "__main__":
    main()
