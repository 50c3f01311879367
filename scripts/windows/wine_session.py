#!/usr/bin/env python3
"""Runs a command beside a private Wine: a virtual display (Xvfb + openbox) and a Wine prefix
made for this run, both gone afterwards.

    wine_session.py PREFIX_DIR -- COMMAND [ARGUMENT]...

The command gets DISPLAY and WINEPREFIX; when it ends, the prefix's wineserver (and with it
every Windows process of the prefix, and only of it) is ended with `wineserver -k`, the prefix
removed and the display stopped. Exits with the command's exit code.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from xdisplay import VirtualDisplay  # noqa: E402


def wine_environment(display, prefix):
    env = display.env()
    env.pop("QT_QPA_PLATFORM", None)  # a Windows program has its own platform
    env["WINEPREFIX"] = prefix
    env["WINEDEBUG"] = env.get("WINEDEBUG", "-all")
    # No Mono or Gecko: the program needs neither, and their installers would ask.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    return env


def end_wine(env):
    subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit(__doc__.strip().splitlines()[2].strip())
    prefix = os.path.abspath(sys.argv[1])
    command = sys.argv[3:]
    shutil.rmtree(prefix, ignore_errors=True)
    with VirtualDisplay() as display:
        env = wine_environment(display, prefix)
        try:
            boot = subprocess.run(["wineboot", "--init"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True)
            if boot.returncode != 0:
                sys.exit(f"wine_session: making the Wine prefix {prefix} failed: "
                         f"{boot.stderr.strip()[-2000:]}")
            # wineboot returns before the prefix's first start has settled; then one server
            # stays for the whole run, so that each program starts without starting Wine anew.
            subprocess.run(["wineserver", "-w"], env=env)
            subprocess.run(["wineserver", "-p"], env=env)
            status = subprocess.run(command, env=env).returncode
        finally:
            end_wine(env)
            shutil.rmtree(prefix, ignore_errors=True)
    sys.exit(status)


if __name__ == "__main__":
    main()
