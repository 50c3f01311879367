#!/usr/bin/env python3
"""Prints a deb-src list (deb822) that mirrors the system's own Debian entries.

Only entries for this release's suites are mirrored, so that a third-party repository without
source packages does not fail the update. The system's apt configuration is only read.
"""
import glob
import re
import sys


def codename():
    with open("/etc/os-release", encoding="utf-8") as release:
        for line in release:
            if line.startswith("VERSION_CODENAME="):
                return line.split("=", 1)[1].strip().strip('"')
    sys.exit("deb_src_list: /etc/os-release names no VERSION_CODENAME")


def deb822_entries(path):
    with open(path, encoding="utf-8") as sources:
        for stanza in re.split(r"\n\s*\n", sources.read()):
            fields = {}
            for line in stanza.splitlines():
                if line.startswith("#") or ":" not in line or line[0].isspace():
                    continue
                name, value = line.split(":", 1)
                fields[name.strip().lower()] = value.strip()
            if "deb" in fields.get("types", "").split() and fields.get("enabled", "yes") != "no":
                yield fields


def one_line_entries(path):
    with open(path, encoding="utf-8") as sources:
        for line in sources:
            words = re.sub(r"\[[^]]*\]", "", line.split("#", 1)[0]).split()
            if len(words) >= 4 and words[0] == "deb":
                yield {"uris": words[1], "suites": words[2], "components": " ".join(words[3:])}


def main():
    release = codename()
    entries = []
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        entries += deb822_entries(path)
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            entries += one_line_entries(path)
        except FileNotFoundError:
            pass
    stanzas = []
    for entry in entries:
        suites = [s for s in entry["suites"].split() if s.split("-")[0] == release]
        if not suites or "main" not in entry.get("components", "").split():
            continue
        stanza = ["Types: deb-src", f"URIs: {entry['uris']}", f"Suites: {' '.join(suites)}",
                  "Components: main"]
        if "signed-by" in entry:
            stanza.append(f"Signed-By: {entry['signed-by']}")
        stanzas.append("\n".join(stanza))
    if not stanzas:
        sys.exit(f"deb_src_list: no Debian '{release}' entry with 'main' in the system's apt sources")
    print("\n\n".join(stanzas))


if __name__ == "__main__":
    main()
