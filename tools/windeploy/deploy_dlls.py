#!/usr/bin/env python3
"""Copies beside a Windows program every DLL it needs that Windows itself does not have.

What is needed comes from the executables' own import tables, followed through each DLL found:
a DLL is taken from the search folders (Qt's, then the compiler's own library folders, which
hold its C++ runtime); one that is found nowhere there must be part of Windows, which MinGW
shows by an import library for it in its sysroot. Anything else is an error naming the DLL and
who imports it. Plugins, which Qt loads by name rather than by import, are given as
FOLDER=PATH and land in that folder beside the program.

Writes the list of deployed files, relative to the program's folder, one a line.
"""
import argparse
import os
import shutil
import subprocess
import sys

import pefile


class DeployError(RuntimeError):
    pass


def imports_of(path):
    """The names of the DLLs `path` imports, directly or delay-loaded."""
    try:
        pe = pefile.PE(path, fast_load=True)
    except pefile.PEFormatError as error:
        raise DeployError(f"{path}: not a Windows executable: {error}") from error
    pe.parse_data_directories(directories=[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"],
    ])
    names = []
    for attribute in ("DIRECTORY_ENTRY_IMPORT", "DIRECTORY_ENTRY_DELAY_IMPORT"):
        for entry in getattr(pe, attribute, []):
            names.append(entry.dll.decode("ascii"))
    pe.close()
    return names


def compiler_library_dirs(compiler):
    """The folders the compiler searches for libraries, where its runtime DLLs lie too."""
    out = subprocess.run([compiler, "-print-search-dirs"], check=True, capture_output=True,
                         text=True).stdout
    for line in out.splitlines():
        if line.startswith("libraries:"):
            dirs = line.split("=", 1)[1].split(os.pathsep)
            return [os.path.normpath(d) for d in dirs if os.path.isdir(d)]
    raise DeployError(f"{compiler} -print-search-dirs names no library folders")


def folder_index(folders):
    """Lower-case file name -> path, the first folder winning."""
    index = {}
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                index.setdefault(name.lower(), path)
    return index


def is_part_of_windows(dll, import_libraries):
    stem = dll.lower()[:-len(".dll")] if dll.lower().endswith(".dll") else dll.lower()
    return stem.startswith("api-ms-win-") or f"lib{stem}.a" in import_libraries


def deploy(roots, plugins, search, import_libraries, into):
    """Returns the deployed files relative to `into`."""
    deployed = []
    seen = set()
    queue = [(root, None) for root in roots] + [(path, None) for _, path in plugins]
    for folder, path in plugins:
        if not os.path.isfile(path):
            raise DeployError(f"the plugin {path} does not exist")
        os.makedirs(os.path.join(into, folder), exist_ok=True)
        target = os.path.join(folder, os.path.basename(path))
        shutil.copy2(path, os.path.join(into, target))
        deployed.append(target.replace(os.sep, "/"))
    while queue:
        path, _ = queue.pop(0)
        for dll in imports_of(path):
            key = dll.lower()
            if key in seen:
                continue
            seen.add(key)
            found = search.get(key)
            if found:
                shutil.copy2(found, os.path.join(into, os.path.basename(found)))
                deployed.append(os.path.basename(found))
                queue.append((found, path))
            elif not is_part_of_windows(dll, import_libraries):
                raise DeployError(f"{os.path.basename(path)} imports {dll}, which is neither in "
                                  "the search folders nor part of Windows")
    return sorted(deployed)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--compiler", required=True, help="the MinGW C++ compiler")
    parser.add_argument("--search", action="append", default=[], help="a folder of DLLs")
    parser.add_argument("--into", required=True, help="the program's folder")
    parser.add_argument("--list", required=True, help="where to write what was deployed")
    parser.add_argument("executables", nargs="+", help="programs, and plugins as FOLDER=PATH")
    args = parser.parse_args()

    try:
        roots = [e for e in args.executables if "=" not in e]
        plugins = [tuple(e.split("=", 1)) for e in args.executables if "=" in e]
        library_dirs = compiler_library_dirs(args.compiler)
        search = folder_index(args.search + library_dirs)
        import_libraries = folder_index(library_dirs)
        deployed = deploy(roots, plugins, search, import_libraries, args.into)
    except (DeployError, OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"deploy_dlls: {error}")
    with open(args.list, "w", encoding="utf-8") as listing:
        listing.write("".join(f"{name}\n" for name in deployed))


if __name__ == "__main__":
    main()
