#!/usr/bin/env python3
"""Fails when the object files of a static library call each other in a circle.

An object file depends on another when it uses a symbol the other defines with a strong
definition (code or data of its own, not an inline function or template that every user
carries a copy of). A circle among the files of one library means none of them can be
understood, tested or replaced without the others.

usage: link_cycles.py LIBRARY.a [LIBRARY.a ...]
"""

import subprocess
import sys
from collections import defaultdict
from pathlib import Path

# nm's letters for a definition that belongs to one object file alone.
STRONG = set("TDBR")


def symbols(archive):
    """Yields (object file, kind, symbol) for every symbol of every member of the archive."""
    listing = subprocess.run(["nm", "-A", "-P", archive], check=True, capture_output=True,
                             text=True).stdout
    for line in listing.splitlines():
        location, _, rest = line.partition(" ")
        fields = rest.split()
        if len(fields) < 2:
            continue
        # "libx.a[File.cpp.o]:" or "libx.a:File.cpp.o:", as nm writes it
        member = location.rstrip(":")
        member = member[member.rfind("[") + 1:-1] if member.endswith("]") else member.rsplit(":", 1)[-1]
        yield member, fields[1], fields[0]


def link_graph(rows):
    """Which object file calls which, from (object file, kind, symbol) rows as nm gives them."""
    owner = {}
    used = defaultdict(set)
    for member, kind, name in rows:
        if kind in STRONG:
            owner[name] = member
        elif kind == "U":
            used[member].add(name)
    graph = defaultdict(set)
    for member, names in used.items():
        for name in names:
            target = owner.get(name)
            if target is not None and target != member:
                graph[member].add(target)
    for member in owner.values():
        graph.setdefault(member, set())
    return graph


def circles(graph):
    """The strongly connected components with more than one file (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, ()):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in list(graph):
        if node not in index:
            visit(node)
    return found


def main(archives):
    if not archives:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    failed = False
    for archive in archives:
        graph = link_graph(symbols(archive))
        found = circles(graph)
        name = Path(archive).name
        if not found:
            print(f"{name}: {len(graph)} object files call each other in no circle")
            continue
        failed = True
        for component in found:
            print(f"{name}: these object files call each other in a circle:")
            for member in component:
                calls = sorted(graph[member] & set(component))
                print(f"  {member} -> {', '.join(calls)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
