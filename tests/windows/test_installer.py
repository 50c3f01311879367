"""The installer a Windows user downloads, run as a user would under Wine: silently installed,
the program started from where it was installed, silently uninstalled, and nothing of it left.
Runs in the Wine prefix scripts/windows.sh makes for the run (WINEPREFIX)."""

import glob
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

from harness import PROGRAM_WAIT, processes  # noqa: E402
from layout import LAYOUTS  # noqa: E402
from test_program import WindowsProgramTestCase  # noqa: E402

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
INSTALL_WAIT = 120  # seconds for the installer or the uninstaller to finish


def installer_path():
    path = os.environ.get("VELMORA_INSTALLER")
    if not path or not os.path.isfile(path):
        raise AssertionError(f"the installer is not built: {path!r} (scripts/windows.sh packs it)")
    return path


def wine(*args, check=True):
    result = subprocess.run(["wine", *args], capture_output=True, text=True,
                            env={**os.environ, "WINEDEBUG": "-all"}, timeout=INSTALL_WAIT)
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


class InstallerTest(WindowsProgramTestCase):
    def drive_c(self, *parts):
        return os.path.join(os.environ["WINEPREFIX"], "drive_c", *parts)

    def installed_traces(self):
        """Whatever of the program is on the machine: files, shortcuts, registry keys."""
        traces = glob.glob(self.drive_c("Program Files", "Velmora*"))
        traces += glob.glob(self.drive_c("**", "Velmora.lnk"), recursive=True)
        if registry_values(UNINSTALL_KEY) is not None:
            traces.append(UNINSTALL_KEY)
        return traces

    def test_installs_starts_and_uninstalls_leaving_nothing(self):
        self.assertEqual(self.installed_traces(), [], "something of the program was there before")
        wine(installer_path(), "/S")
        folder = self.drive_c("Program Files", "Velmora")
        for name in ["velmora.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                     os.path.join("platforms", "qwindows.dll"), "Uninstall.exe"]:
            self.assertTrue(os.path.isfile(os.path.join(folder, name)), f"{name} not installed")
        shortcuts = glob.glob(self.drive_c("**", "Start Menu", "**", "Velmora.lnk"),
                              recursive=True)
        self.assertTrue(shortcuts, "no Start menu shortcut named Velmora")
        entry = registry_values(UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no entry in Apps & features")
        self.assertEqual(entry.get("DisplayVersion"), "1.0.0")
        self.assertEqual(entry.get("DisplayName"), "Velmora")
        self.assertIn("velmora.exe", entry.get("DisplayIcon", ""))

        program = self.start_windows_program(os.path.join(folder, "velmora.exe"))
        program.wait_for_client_size(LAYOUTS["start"]["client"], "the installed program")
        self.assertBoardShows(program, {}, "the installed program")
        self.x.request_close(program.window.frame_id())
        self.assertEqual(program.wait_for_exit(PROGRAM_WAIT), 0, "closing the installed program")

        # The uninstaller copies itself away and returns at once; it is done when it has taken
        # everything away.
        wine(os.path.join(folder, "Uninstall.exe"), "/S")
        left = processes.wait_until(lambda: not self.installed_traces(), INSTALL_WAIT,
                                    interval=0.2)
        self.assertTrue(left, f"left after uninstalling: {self.installed_traces()}")


if __name__ == "__main__":
    unittest.main()
