"""The installer a Windows user downloads, run as a user would under Wine: silently installed,
the program started from where it was installed, silently uninstalled, and nothing of it left.
Runs in the Wine prefix scripts/windows.sh makes for the run (WINEPREFIX)."""

import ntpath
import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

from harness import PROGRAM_WAIT, processes  # noqa: E402
from layout import LAYOUTS  # noqa: E402
from test_program import WindowsProgramTestCase  # noqa: E402

INSTALL_FOLDER = r"C:\Program Files\Velmora"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
PENDING_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager"
# What a program may leave on the machine: the drive and the software part of the registry,
# the machine's and the user's. Below Software\Wine Wine keeps its own settings, which Windows
# does not have (and changes them as it starts a program's first window).
REGISTRY_ROOTS = [r"HKLM\Software", r"HKCU\Software"]
INSTALL_WAIT = 120  # seconds for the installer or the uninstaller to finish


def installer_path():
    path = os.environ.get("VELMORA_INSTALLER")
    if not path or not os.path.isfile(path):
        raise AssertionError(f"the installer is not built: {path!r} (scripts/windows.sh packs it)")
    return path


def wine_env():
    # Wine mirrors each Start menu shortcut onto this machine's desktop menu (files in the Linux
    # home, keys under HKCU\Software\Wine); that is Wine's, not Windows', and stays off here.
    overrides = ";".join(filter(None, [os.environ.get("WINEDLLOVERRIDES"),
                                       "winemenubuilder.exe=d"]))
    return {**os.environ, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": overrides}


def wine(*args, check=True):
    # Into files, not pipes: a Wine process started here (the prefix's server, its services) may
    # outlive the command and would hold a pipe open until the prefix ends.
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        result = subprocess.run(["wine", *args], stdout=out, stderr=err, text=True,
                                env=wine_env(), timeout=INSTALL_WAIT)
        out.seek(0)
        err.seek(0)
        result.stdout, result.stderr = out.read(), err.read()
    if check and result.returncode != 0:
        raise AssertionError(f"wine {' '.join(args)} exited with {result.returncode}: "
                             f"{result.stderr.strip()[-2000:]}")
    return result


def registry_values(key):
    """name -> data of the values under a registry key, or None if there is no such key."""
    result = wine("reg", "query", key, check=False)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2]
    return values


def drive_c(*parts):
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", *parts)


def host_path(windows_path):
    """Where a path on drive C of the prefix is on this machine."""
    drive, rest = ntpath.splitdrive(windows_path)
    assert drive.upper() == "C:", windows_path
    return drive_c(*[part for part in rest.split("\\") if part])


def windows_path(host):
    return "C:\\" + os.path.relpath(host, drive_c()).replace(os.sep, "\\")


def drive_contents():
    """Every file and folder on drive C, as Windows paths."""
    found = set()
    for folder, folders, files in os.walk(drive_c()):
        for name in folders + files:
            found.add(windows_path(os.path.join(folder, name)))
    return found


def registry_contents():
    """Every key and value under the registry roots a program may write to, one line each, as
    `reg export` writes them."""
    export = drive_c("velmora-test-export.reg")
    lines, key = set(), None
    for root in REGISTRY_ROOTS:
        wine("reg", "export", root, windows_path(export), "/y")
        with open(export, "rb") as file:
            text = file.read().decode("utf-16")
        os.remove(export)
        for line in text.splitlines():
            if line.startswith("["):
                path = line.strip("[]").split("\\")
                key = None if [part.lower() for part in path[1:3]] == ["software", "wine"] else line
                if key:
                    lines.add(key)
            elif line.strip() and key is not None:
                lines.add(f"{key} {line.strip()}")
    return lines


def machine_state():
    return drive_contents() | registry_contents()


def pending_removals():
    """The Windows paths marked for removal when Windows next starts."""
    values = registry_values(PENDING_KEY) or {}
    # reg writes a multi-string's parts joined by \0: (path to move, where to) pairs, a removal
    # having no target; each path in the NT form \??\C:\...
    parts = values.get("PendingFileRenameOperations", "").split("\\0")
    return {parts[k].removeprefix("\\??\\").rstrip("\\")
            for k in range(0, len(parts) - 1, 2) if parts[k] and not parts[k + 1]}


def running_from(folder):
    """The prefix's processes whose command line names the folder: NSIS's uninstaller runs a copy
    of itself from the temporary folder with `_?=` and the installation folder."""
    running = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                command = file.read().replace(b"\0", b" ").decode(errors="replace")
            with open(f"/proc/{pid}/stat") as file:
                state = file.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue
        if state != "Z" and "_?=" in command and folder.lower() in command.lower():
            running.append(command)
    return running


def shortcut_targets(path):
    """The target of a shell link (.lnk) as it holds it twice: the names in its ID list, and the
    local path in its link information."""
    with open(path, "rb") as file:
        data = file.read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    has_id_list, has_link_info = flags & 1, flags & 2
    offset, names, local_path = 0x4C, [], None
    if has_id_list:
        (size,) = struct.unpack_from("<H", data, offset)
        end, item = offset + 2 + size, offset + 2
        while item < end:
            (length,) = struct.unpack_from("<H", data, item)
            if length == 0:
                break
            kind = data[item + 2] & 0x70
            if kind == 0x20:  # a drive: its name after the item's size and kind
                names.append(data[item + 3:item + length].split(b"\0")[0].decode("ascii"))
            elif kind == 0x30:  # a folder or a file: its name after size, date and attributes
                # Wine writes the whole name here; Windows would write its short name.
                names.append(data[item + 14:item + length].split(b"\0")[0].decode("cp1252"))
            item += length
        offset = end
    if has_link_info:
        base = struct.unpack_from("<I", data, offset + 0x10)[0]
        local_path = data[offset + base:].split(b"\0")[0].decode("cp1252")
    return names, local_path


def folder_size_kib(folder):
    total = 0
    for parent, _, files in os.walk(folder):
        total += sum(os.path.getsize(os.path.join(parent, name)) for name in files)
    return total // 1024


class InstallerTest(WindowsProgramTestCase):
    def assertInstalled(self, folder):
        for name in ["velmora.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                     os.path.join("platforms", "qwindows.dll"), "Uninstall.exe"]:
            self.assertTrue(os.path.isfile(os.path.join(folder, name)), f"{name} not installed")

    def assertShortcutIsPlain(self, added):
        """The Start menu shortcut points at the program by its plain path, in both places a
        shortcut holds it."""
        shortcuts = [path for path in added
                     if "\\Start Menu\\" in path and ntpath.basename(path) == "Velmora.lnk"]
        self.assertEqual(len(shortcuts), 1, f"Start menu shortcuts named Velmora: {shortcuts}")
        program = ntpath.join(INSTALL_FOLDER, "velmora.exe")
        names, local_path = shortcut_targets(host_path(shortcuts[0]))
        drive, rest = ntpath.splitdrive(program)
        self.assertEqual([name.lower() for name in names],
                         [(drive + "\\").lower()] + [part.lower() for part in rest.split("\\")
                                                     if part],
                         f"the shortcut's ID list names {names}")
        self.assertEqual((local_path or "").lower(), program.lower(), "the shortcut's local path")

    def assertEntryComplete(self, folder):
        """What "Apps & features" shows of the program: name, version, publisher, icon, size and
        the folder it is in."""
        entry = registry_values(UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no entry in Apps & features")
        expected = {
            "DisplayName": "Velmora",
            "DisplayVersion": "1.0.0",
            "Publisher": "The Velmora developers",
            "DisplayIcon": ntpath.join(INSTALL_FOLDER, "velmora.exe"),
            "InstallLocation": INSTALL_FOLDER,
            "EstimatedSize": hex(folder_size_kib(folder)),
        }
        for name, value in expected.items():
            with self.subTest(value=name):
                found = entry.get(name, "")
                # reg writes a DWORD in hexadecimal (0x...); Windows reads EstimatedSize in KiB.
                if name == "EstimatedSize" and found:
                    found = hex(int(found, 16))
                self.assertEqual(found.lower(), value.lower())

    def uninstall(self):
        """Runs the uninstaller as "Apps & features" does, and returns once it has ended. NSIS's
        uninstaller starts a copy of itself from the temporary folder, with `_?=` and the
        installation folder on its command line, and ends at once: the wait is for that copy to
        have run and ended, or, should it end before it is seen, for the installation folder it
        takes away to be gone. What it leaves is for the caller to name."""
        wine(ntpath.join(INSTALL_FOLDER, "Uninstall.exe"), "/S")
        folder = host_path(INSTALL_FOLDER)
        seen = []

        def ended():
            if running_from(INSTALL_FOLDER):
                seen.append(True)
                return False
            return bool(seen) or not os.path.exists(folder)

        processes.wait_until(ended, INSTALL_WAIT, interval=0.2)

    def test_installs_starts_and_uninstalls_leaving_nothing(self):
        before = machine_state()
        wine(installer_path(), "/S")
        added = machine_state() - before
        folder = host_path(INSTALL_FOLDER)
        self.assertInstalled(folder)
        self.assertShortcutIsPlain(added)
        self.assertEntryComplete(folder)

        program = self.start_windows_program(os.path.join(folder, "velmora.exe"))
        program.wait_for_client_size(LAYOUTS["start"]["client"], "the installed program")
        self.assertBoardShows(program, {}, "the installed program")
        self.x.request_close(program.window.frame_id())
        self.assertEqual(program.wait_for_exit(PROGRAM_WAIT), 0, "closing the installed program")

        self.uninstall()
        # Windows cannot remove the uninstaller's own running copy; it is marked for removal
        # when Windows next starts. Anything else left is the uninstaller's fault.
        left = sorted(machine_state() - before)
        pending = {path.lower() for path in pending_removals()}
        self.assertEqual([item for item in left if item.lower() not in pending], [],
                         "left after uninstalling")
        # wineboot carries out the removals Windows makes as it starts.
        subprocess.run(["wineboot", "--restart"], env=wine_env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=INSTALL_WAIT, check=True)
        self.assertEqual(sorted(machine_state() - before), [],
                         "left after uninstalling and starting Windows again")


if __name__ == "__main__":
    unittest.main()
