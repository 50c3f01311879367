#!/usr/bin/env python3
"""Fails when the modules of the sources include each other in a circle.

A module is a header and its source (Foo.h and Foo.cpp in one folder), or either alone. A
module depends on another when either of its files includes the other's header: what a header
includes, every includer gets, inline members' calls and all, so an include counts wherever it
is written. A circle means none of its modules can be read, built or tested without the others.
The link check (link_cycles.py) sees only calls that reach another object file; this one sees
those the compiler inlines too.

Circles listed in the file given with --known (one circle a line: its modules, separated by
blanks) are reported without failing; a listed circle that is gone fails too, so that its line
is removed.

usage: include_cycles.py [--known FILE] ROOT FOLDER [FOLDER ...]
"""

import argparse
import re
import sys
from collections import defaultdict, deque
from pathlib import Path

from link_cycles import circles as strongly_connected

SUFFIXES = {".h", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def module_of(path, root):
    """The module a file belongs to: its path from the root without the suffix."""
    return path.relative_to(root).with_suffix("").as_posix()


def include_graph(root, folders):
    """Which module includes which: {module: {included module: [(file, line), ...]}}."""
    root = Path(root).resolve()
    files = sorted(f for folder in folders for f in (root / folder).rglob("*")
                   if f.suffix in SUFFIXES and f.is_file())
    known = {f.resolve() for f in files}
    graph = defaultdict(lambda: defaultdict(list))
    for source in files:
        module = module_of(source, root)
        graph.setdefault(module, defaultdict(list))
        for number, text in enumerate(source.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            # As the compiler looks for a quoted include: beside the file, then from the root.
            for candidate in (source.parent / match[1], root / match[1]):
                if candidate.resolve() in known:
                    target = module_of(candidate.resolve(), root)
                    if target != module:
                        graph[module][target].append((source.relative_to(root).as_posix(), number))
                    break
    return graph


def circles(graph):
    """The strongly connected components of more than one module, each sorted."""
    return sorted(strongly_connected(graph))


def circle_path(graph, component):
    """One shortest way round the circle, from its first module back to it."""
    members = set(component)
    start = component[0]
    came_from = {}
    queue = deque([start])
    while queue:
        node = queue.popleft()
        for target in sorted(graph[node]):
            if target not in members:
                continue
            if target == start:
                path = [node]
                while path[-1] != start:
                    path.append(came_from[path[-1]])
                return list(reversed(path)) + [start]
            if target not in came_from:
                came_from[target] = node
                queue.append(target)
    raise AssertionError("a component of several modules always has a way round")


def describe(graph, component):
    """The lines that tell a circle: each include on one way round, then the others inside it."""
    path = circle_path(graph, component)
    steps = list(zip(path, path[1:]))
    lines = ["  " + " -> ".join(path)]
    for source, target in steps:
        file, line = graph[source][target][0]
        lines.append(f"    {file}:{line} includes {target}")
    others = [(s, t) for s in component for t in sorted(graph[s])
              if t in component and (s, t) not in steps]
    if others:
        lines.append("    and inside the circle too:")
        for source, target in others:
            file, line = graph[source][target][0]
            lines.append(f"    {file}:{line} includes {target}")
    return lines


def read_known(path):
    """The listed circles: one a line, its modules separated by blanks; '#' starts a comment."""
    known = []
    for text in Path(path).read_text().splitlines():
        modules = text.split("#", 1)[0].split()
        if modules:
            known.append(sorted(modules))
    return known


def check(root, folders, known=()):
    """(passed, report lines) for the folders under root, tolerating the known circles."""
    graph = include_graph(root, folders)
    found = circles(graph)
    report, passed = [], True
    for component in found:
        if component in known:
            report.append("a known include circle, still to be taken apart:")
        else:
            passed = False
            report.append("these modules include each other in a circle:")
        report.extend(describe(graph, component))
    for component in known:
        if component not in found:
            passed = False
            report.append("listed as a known include circle, but no longer one; remove its line: "
                          + " ".join(component))
    if not found:
        report.append(f"{', '.join(folders)}: {len(graph)} modules include each other in no circle")
    return passed, report


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--known", help="a file of the circles to tolerate")
    parser.add_argument("root")
    parser.add_argument("folders", nargs="+")
    arguments = parser.parse_args(argv)
    known = read_known(arguments.known) if arguments.known else []
    passed, report = check(arguments.root, arguments.folders, known)
    print("\n".join(report))
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
