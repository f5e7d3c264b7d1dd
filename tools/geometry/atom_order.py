"""Puts the atoms of a molecular graph into the order of a letter string.

The letters fix only which element sits at each index; within that, the
order follows a traversal of the graph so that bonded atoms get nearby
indices: every heavy atom is bonded to an earlier one where the string allows
it (the fewest "jumps"), and each run of H letters takes the hydrogens of the
heavy atoms just before it.
"""

import sys


class OrderNotFound(Exception):
    pass


def order_atoms(symbols, bonds, letters, pinned=None, max_jumps=6, node_limit=4000000):
    """symbols[i] is the letter of atom i, bonds a list of index pairs.

    pinned maps a position to the atom that must stand there. Returns
    (order, jumps, stray) where order[position] is an atom index, jumps counts
    heavy atoms with no earlier neighbour (the first atom not counted) and
    stray counts hydrogens placed outside the H run that follows their atom;
    the search keeps jumps + stray as small as it can.
    """
    pinned = dict(pinned or {})
    n = len(symbols)
    if sorted(symbols) != sorted(letters):
        raise OrderNotFound("element counts differ from the letters")
    neighbours = [[] for _ in range(n)]
    for a, b in bonds:
        neighbours[a].append(b)
        neighbours[b].append(a)
    parent = {}
    for i in range(n):
        if symbols[i] == "H":
            heavy = [j for j in neighbours[i] if symbols[j] != "H"]
            if len(heavy) != 1:
                raise OrderNotFound("hydrogen %d has %d heavy neighbours" % (i, len(heavy)))
            parent[i] = heavy[0]
    hydrogens_of = {i: sorted(h for h in neighbours[i] if symbols[h] == "H") for i in range(n)}

    # Start of the heavy run that each position belongs to or follows.
    run_start = []
    start = 0
    for p, letter in enumerate(letters):
        if letter != "H" and (p == 0 or letters[p - 1] == "H"):
            start = p
        run_start.append(start)

    sys.setrecursionlimit(max(1000, 4 * n))

    for budget in range(max_jumps + 1):
        position_of = {}
        order = []
        nodes = [0]

        def place_hydrogen(p):
            run = set(order[run_start[p]:p])
            best = None
            for h in sorted(parent):
                if h in position_of or parent[h] not in position_of:
                    continue
                key = (parent[h] not in run, position_of[parent[h]], h)
                if best is None or key < best[0]:
                    best = (key, h)
            return None if best is None else best[1]

        def search(p, jumps):
            nodes[0] += 1
            if nodes[0] > node_limit:
                return None
            if p == n:
                return jumps
            letter = letters[p]
            if letter == "H" and p not in pinned:
                h = place_hydrogen(p)
                if h is None:
                    return None
                cost = jumps if parent[h] in order[run_start[p]:p] else jumps + 1
                if cost > budget:
                    return None
                position_of[h] = p
                order.append(h)
                found = search(p + 1, cost)
                if found is not None:
                    return found
                del position_of[h]
                order.pop()
                return None
            if p in pinned:
                candidates = [pinned[p]]
            else:
                candidates = [i for i in range(n) if symbols[i] == letter and i not in position_of
                              and i not in pinned.values()]

            def latest_neighbour(i):
                placed = [position_of[j] for j in neighbours[i] if j in position_of]
                return max(placed) if placed else -1

            candidates.sort(key=lambda i: (-latest_neighbour(i), i))
            for i in candidates:
                # Ions and lone water oxygens bond to nothing; placing them is no jump.
                joined = latest_neighbour(i) >= 0 or p == 0 or not neighbours[i]
                cost = jumps if joined else jumps + 1
                if cost > budget:
                    continue
                position_of[i] = p
                order.append(i)
                found = search(p + 1, cost)
                if found is not None:
                    return found
                del position_of[i]
                order.pop()
            return None

        found = search(0, 0)
        if found is not None:
            stray = 0
            for p, atom in enumerate(order):
                if symbols[atom] == "H" and parent[atom] not in order[run_start[p]:p]:
                    stray += 1
            return order, found - stray, stray
    raise OrderNotFound("no order within %d jumps" % max_jumps)
