#!/usr/bin/env python3
"""Runs a program on a private X display, for `scripts/run.sh --virtual`.

xsession.py [--screenshot FILE.png] [--settle SECONDS] -- PROGRAM [ARGS...]
runs PROGRAM on a new virtual display, waits until its window is shown and its pixels have settled,
saves a screenshot of the whole screen (ImageMagick's import), closes the window as a user would
(Alt+F4) and exits with the program's exit code.
"""

import argparse
import subprocess
import sys
import time

from processes import die_with_parent, stop_process, wait_until
from xclient import XConnection
from xdisplay import VirtualDisplay, XSessionError, program_window


def run_with_screenshot(argv, screenshot, settle, timeout=30):
    with VirtualDisplay() as display, XConnection(display.name) as x:
        env = display.env()
        program = subprocess.Popen(argv, env=env, preexec_fn=die_with_parent)
        try:
            shown = wait_until(lambda: program.poll() is not None
                               or program_window(display.name, program.pid), timeout, interval=0.1)
            if program.poll() is not None:
                print(f"{argv[0]} ended with exit code {program.returncode} before showing a "
                      "window", file=sys.stderr)
                return program.returncode or 1
            if not shown:
                print(f"{argv[0]} showed no window within {timeout} s", file=sys.stderr)
                return 1
            # The screen has settled once two grabs a little apart agree.
            previous = None
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                time.sleep(settle)
                current = x.grab(0, 0, display.width, display.height)
                if current == previous:
                    break
                previous = current
            if screenshot:
                subprocess.run(["import", "-window", "root", screenshot], env=env, check=True)
                print(f"Screenshot saved to {screenshot}")
            subprocess.run(["xdotool", "key", "alt+F4"], env=env, check=True)
            try:
                return program.wait(10)
            except subprocess.TimeoutExpired:
                print(f"{argv[0]} did not end within 10 s of Alt+F4", file=sys.stderr)
                return 1
        finally:
            stop_process(program)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--screenshot", metavar="FILE.png")
    parser.add_argument("--settle", type=float, default=0.3,
                        help="seconds between the screen grabs that must agree (default 0.3)")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    argv = args.program[1:] if args.program[:1] == ["--"] else args.program
    if not argv:
        parser.error("no program given")
    try:
        return run_with_screenshot(argv, args.screenshot, args.settle)
    except XSessionError as error:
        print(f"xsession: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
