#!/usr/bin/env python3
"""Fails, naming each text, while a translation is not complete and current: a message of a .ts
file that is unfinished, obsolete or untranslated, whose translation drops or adds a %1-style
placeholder, or that left the sources; or a text of the sources that lupdate would add.

    check_translations.py LUPDATE --ts FILE.ts... --sources SOURCE...

Each .ts file is copied and brought up to date by lupdate in a temporary directory, exactly as
the update_translations target does to the file itself; the file is never changed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

PLACEHOLDER = re.compile(r"%L?(\d+)")
STALE = ("unfinished", "obsolete", "vanished")


def messages(path):
    """{(context, source, disambiguation): (type, translation)} of a .ts file."""
    found = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            translation = message.find("translation")
            key = (name, message.findtext("source", ""), message.findtext("comment", ""))
            found[key] = (translation.get("type", "") if translation is not None else "unfinished",
                          (translation.text or "") if translation is not None else "")
    return found


def label(key):
    context, source, comment = key
    return f'{context} "{source}"' + (f" ({comment})" if comment else "")


def problems_of_file(path):
    problems = []
    for key, (kind, text) in messages(path).items():
        if kind in STALE:
            problems.append(f"{kind}: {label(key)}")
        elif not text:
            problems.append(f"untranslated: {label(key)}")
        elif sorted(PLACEHOLDER.findall(key[1])) != sorted(PLACEHOLDER.findall(text)):
            problems.append(f'placeholders differ: {label(key)} is translated "{text}"')
    return problems


def problems_against_sources(lupdate, path, sources):
    """What lupdate would change: texts it would add, texts it would mark as gone."""
    scratch = tempfile.mkdtemp(prefix="velmora-ts-")
    try:
        copy = os.path.join(scratch, os.path.basename(path))
        shutil.copyfile(path, copy)
        result = subprocess.run([lupdate, "-locations", "none", *sources, "-ts", copy],
                                capture_output=True, text=True)
        if result.returncode != 0:
            return [f"lupdate failed:\n{result.stdout}{result.stderr}"]
        before, after = messages(path), messages(copy)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    problems = [f"new in the sources: {label(key)}" for key in after if key not in before]
    problems += [f"gone from the sources: {label(key)}" for key, (kind, _) in after.items()
                 if kind in ("obsolete", "vanished") and before.get(key, ("",))[0] not in STALE]
    return problems


def check(lupdate, ts_files, sources):
    """Every problem of every file, each line naming its file."""
    problems = []
    for path in ts_files:
        name = os.path.basename(path)
        found = problems_of_file(path) + problems_against_sources(lupdate, path, sources)
        problems += [f"{name}: {problem}" for problem in found]
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lupdate")
    parser.add_argument("--ts", nargs="+", required=True)
    parser.add_argument("--sources", nargs="+", required=True)
    args = parser.parse_args()
    problems = check(args.lupdate, args.ts, args.sources)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problems; `cmake --build BUILD --target update_translations` "
              "brings the files up to date, then translate what is new (README: Languages)")
        return 1
    print(f"{len(args.ts)} translations complete and current")
    return 0


if __name__ == "__main__":
    sys.exit(main())
