"""Child processes of the test and benchmark tools: tied to their parent, stopped politely, and
waited on by condition."""

import ctypes
import ctypes.util
import os
import signal
import subprocess
import time


def die_with_parent():
    """Child processes end with the Python process that started them, even if it is killed."""
    libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
    PR_SET_PDEATHSIG = 1
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def stop_process(process, grace=3.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def stop_process_group(process, grace=3.0):
    """Stops a process started with start_new_session=True and everything it started that is
    still in its group (as dbus-run-session's bus and program): SIGTERM to the whole group, then
    SIGKILL to whatever has not ended after `grace` seconds."""
    if process is None:
        return
    group = process.pid
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(group, sig)
        except ProcessLookupError:
            break
        if wait_until(lambda: _group_ended(process, group), grace, interval=0.02):
            break
    process.wait()


def group_members(group, zombies=True):
    """The ids of the processes in a process group that are still there; without `zombies`, only
    those that have not ended (a zombie has, and waits only for its parent to reap it: an
    orphan's parent is the system's init, which may take its time)."""
    members = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat", "rb") as stat:
                # The fields after the command's name: state, parent, process group.
                state, _, member_of = stat.read().rsplit(b")", 1)[1].split()[:3]
        except (OSError, IndexError, ValueError):
            continue  # ended meanwhile
        if int(member_of) == group and (zombies or state != b"Z"):
            members.append(int(pid))
    return members


def _group_ended(process, group):
    process.poll()  # reaps the leader, which would otherwise stay in the group as a zombie
    return not group_members(group, zombies=False)


def wait_until(predicate, timeout, interval=0.02):
    """Polls predicate until it returns something true; returns that value, or None on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


class Started:
    """A context manager for something that starts processes: `start()` on entry; `close()` on
    exit, and at once if starting fails half-way, so that nothing started is left running."""

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
