#!/usr/bin/env python3
"""Start-up time and peak memory of the program beside a bare Qt window with the same controls.

Both programs run on a private Xvfb display with openbox, the same number of times, alternately.
Start-up is the time from launching the process to the first screen grab whose board rectangle
(client 70, 1, 468 x 196) holds exactly the suit rows of the card sheet: the window is mapped at its
place and its first complete paint has reached the screen. The board is grabbed every few
milliseconds with XGetImage from outside; neither program is changed or told it is being timed.
Peak memory is GNU time's maximum resident set size of the whole run, closing included.

Wall time on a busy machine scatters, so with --counts each program also runs once under
callgrind and once under strace: the instructions it executes (all its threads, the dynamic loader
included) until it hands its first frame to the X server (its first MIT-SHM PutImage), and the
system calls of a whole run (start, first complete paint, closing). Both repeat from run to run
whatever else the machine does.

This prints figures beside the targets; it never fails because of them. It fails (exit 1) only
when a program cannot be timed at all, for instance when its board never shows the card sheet.

    bench/startup/startup_bench.py --program build/shell/velmora \
        --baseline build/bench/startup/startup_baseline --sheet assets/cards.bmp [--runs 10]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "scripts"))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

import cardsheet  # noqa: E402
from harness import BOARD_ORIGIN  # noqa: E402
import processes  # noqa: E402
import xclient  # noqa: E402
import xdisplay  # noqa: E402

STARTUP_TARGET = 1.05  # program / baseline
MEMORY_TARGET_MB = 1.0  # program - baseline
POLL_INTERVAL = 0.002
TIMEOUT = 20


class BenchError(RuntimeError):
    pass


class Subject:
    def __init__(self, label, path):
        self.label, self.path = label, path
        self.startup_ms, self.peak_mb = [], []
        self.board_rect = None
        self.instructions = self.syscalls = None


def launch(display, subject, rss_file):
    return subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file, subject.path],
                            env=display.env(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=processes.die_with_parent)


def locate_board(display, subject, x, expected):
    """A first, untimed run: finds where the board lands on the screen and checks it is right."""
    with tempfile.NamedTemporaryFile() as rss:
        process = launch(display, subject, rss.name)
        try:
            def window():
                if process.poll() is not None:
                    raise BenchError(f"{subject.path} ended with {process.returncode} before "
                                     "showing a window")
                return xdisplay.program_window(display.name, _program_pid(process))
            found = processes.wait_until(window, TIMEOUT, interval=0.05)
            if not found:
                raise BenchError(f"{subject.path} showed no window within {TIMEOUT} s")
            info = subprocess.run(["xwininfo", "-id", str(found)], capture_output=True,
                                  text=True, env=display.env()).stdout
            left = int(info.split("Absolute upper-left X:")[1].split()[0])
            top = int(info.split("Absolute upper-left Y:")[1].split()[0])
            subject.board_rect = (left + BOARD_ORIGIN[0], top + BOARD_ORIGIN[1],
                                  cardsheet.BOARD_WIDTH, cardsheet.BOARD_HEIGHT)
            if not processes.wait_until(lambda: x.grab(*subject.board_rect) == expected, TIMEOUT):
                raise BenchError(f"the board of {subject.label} at {subject.board_rect[:2]} never "
                                 "showed the card sheet's suit rows, so its paint cannot be timed")
        finally:
            close(display, process)


def _program_pid(time_process):
    """GNU time's one child: the program itself, which owns the window."""
    children = f"/proc/{time_process.pid}/task/{time_process.pid}/children"
    pids = processes.wait_until(lambda: open(children).read().split(), 5, interval=0.005)
    if not pids:
        raise BenchError("GNU time started no program")
    return int(pids[0])


def close(display, process):
    """Closes the window as a user would; returns once the process has ended."""
    if process.poll() is None:
        subprocess.run(["xdotool", "key", "alt+F4"], env=display.env())
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            processes.stop_process(process)


def timed_run(display, subject, x, expected):
    if x.grab(*subject.board_rect) == expected:
        raise BenchError("the board is still on the screen from the run before")
    with tempfile.NamedTemporaryFile(mode="r") as rss:
        start = time.perf_counter()
        process = launch(display, subject, rss.name)
        try:
            while x.grab(*subject.board_rect) != expected:
                if process.poll() is not None:
                    raise BenchError(f"{subject.path} ended with {process.returncode} before "
                                     "painting its board")
                if time.perf_counter() - start > TIMEOUT:
                    raise BenchError(f"{subject.label} did not paint its board within {TIMEOUT} s")
                time.sleep(POLL_INTERVAL)
            subject.startup_ms.append((time.perf_counter() - start) * 1000)
        finally:
            close(display, process)
        lines = rss.read().split()
        if not lines or not lines[-1].isdigit():
            raise BenchError(f"GNU time reported no peak memory for {subject.label}: {lines}")
        subject.peak_mb.append(int(lines[-1]) / 1024)
    # The next run starts from a screen without the board.
    processes.wait_until(lambda: x.grab(*subject.board_rect) != expected, TIMEOUT)


def run_until_painted(display, subject, x, expected, argv):
    """Runs the program under a tool until its board shows, then closes it as a user would."""
    process = subprocess.Popen(argv + [subject.path], env=display.env(), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               preexec_fn=processes.die_with_parent)
    try:
        # Under callgrind a start takes some fifty times longer.
        if not processes.wait_until(lambda: process.poll() is not None or
                                    x.grab(*subject.board_rect) == expected, TIMEOUT * 10):
            raise BenchError(f"{subject.label} did not paint its board under {argv[0]}")
        if process.poll() is not None:
            raise BenchError(f"{subject.label} ended under {argv[0]} before painting its board")
    finally:
        close(display, process)
    processes.wait_until(lambda: x.grab(*subject.board_rect) != expected, TIMEOUT)
    return process.pid


def counted_runs(display, subject, x, expected):
    with tempfile.TemporaryDirectory() as folder:
        # Each dump holds what ran since the one before: the first, made as the first frame
        # goes out, holds everything before it. A child the program forks (D-Bus starting its
        # session bus) writes files of its own, named by its own process id.
        pid = run_until_painted(display, subject, x, expected, [
            "valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/%p.out",
            "--dump-before=xcb_shm_put_image*"])
        dump = os.path.join(folder, f"{pid}.out.1")
        if not os.path.exists(dump):
            raise BenchError(f"callgrind made no dump at {subject.label}'s first frame (no "
                             f"MIT-SHM PutImage?): {sorted(os.listdir(folder))}")
        with open(dump) as file:
            totals = [line for line in file if line.startswith("summary:")]
        subject.instructions = int(totals[0].split()[1])

        summary = os.path.join(folder, "syscalls")
        run_until_painted(display, subject, x, expected, ["strace", "-f", "-c", "-o", summary])
        with open(summary) as file:
            total = [line for line in file if line.split()[-1:] == ["total"]]
        # strace's total line: % time, seconds, [usecs/call,] calls, [errors,] "total"
        subject.syscalls = int(total[0].split()[-2 if len(total[0].split()) == 5 else 3])


def report(program, baseline, runs):
    print(f"\nStart-up to first complete paint and peak memory, median of {runs} runs each "
          "(1 MB = 1024 KiB):")
    print(f"  {'':18} {'median':>10} {'min':>10} {'max':>10}   {'peak memory':>12}")
    for subject in (program, baseline):
        ms = subject.startup_ms
        print(f"  {subject.label:18} {statistics.median(ms):8.1f} ms {min(ms):7.1f} ms "
              f"{max(ms):7.1f} ms   {statistics.median(subject.peak_mb):9.1f} MB")
    ratio = statistics.median(program.startup_ms) / statistics.median(baseline.startup_ms)
    extra = statistics.median(program.peak_mb) - statistics.median(baseline.peak_mb)
    verdict = {True: "within target", False: "over target"}
    print(f"  start-up  {program.label} / {baseline.label}: {ratio:.2f}x "
          f"(target: within {STARTUP_TARGET:.2f}x, {verdict[ratio <= STARTUP_TARGET]})")
    print(f"  peak memory  {program.label} - {baseline.label}: {extra:+.1f} MB "
          f"(target: within +{MEMORY_TARGET_MB:.0f} MB, {verdict[extra <= MEMORY_TARGET_MB]})")
    if program.instructions is None:
        return
    print("\nCounted, one run of each:")
    print(f"  {'':18} {'instructions to first frame':>28} {'system calls of a run':>22}")
    for subject in (program, baseline):
        print(f"  {subject.label:18} {subject.instructions:>28,} {subject.syscalls:>22,}")
    print(f"  {program.label} / {baseline.label}: instructions "
          f"{program.instructions / baseline.instructions:.3f}x, "
          f"system calls {program.syscalls / baseline.syscalls:.3f}x")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--sheet", default=os.path.join(REPO, "assets", "cards.bmp"))
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--counts", action="store_true",
                        help="also count instructions (valgrind) and system calls (strace)")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    missing = [tool for tool in ("valgrind", "strace") if args.counts and not shutil.which(tool)]
    if missing:
        print(f"--counts needs {' and '.join(missing)}", file=sys.stderr)
        return 1
    if not os.access("/usr/bin/time", os.X_OK):
        print("GNU time (/usr/bin/time) is missing: run scripts/install-deps.sh", file=sys.stderr)
        return 1

    expected = bytes(cardsheet.board(cardsheet.read_bmp(args.sheet)).rgb)
    program = Subject(os.path.basename(args.program), args.program)
    baseline = Subject(os.path.basename(args.baseline), args.baseline)
    try:
        with xdisplay.VirtualDisplay() as display, xclient.XConnection(display.name) as x:
            print(f"Timing on virtual display {display.name}: {args.runs} runs of each, "
                  "after one untimed run that warms the caches")
            for subject in (program, baseline):
                locate_board(display, subject, x, expected)
            for run in range(args.runs):
                # Alternate which goes first, so that a slow spell on the machine hits both.
                order = (program, baseline) if run % 2 == 0 else (baseline, program)
                for subject in order:
                    timed_run(display, subject, x, expected)
                print(f"  run {run + 1}: " + ", ".join(
                    f"{s.label} {s.startup_ms[-1]:.1f} ms {s.peak_mb[-1]:.1f} MB"
                    for s in (program, baseline)), flush=True)
            if args.counts:
                for subject in (program, baseline):
                    counted_runs(display, subject, x, expected)
    except (BenchError, xdisplay.XSessionError) as error:
        print(f"startup_bench: {error}", file=sys.stderr)
        return 1
    report(program, baseline, args.runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
