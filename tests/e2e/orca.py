"""The real Orca screen reader, listened to: a private speech-dispatcher whose only output module
writes every phrase it is given to a file, and Orca speaking through it with its own empty
settings, on the session bus and the display of the test.

Orca is started before the program, as on a desktop where the screen reader runs first. Its debug
log records one "SPEECH OUTPUT:" line per phrase it speaks; Python writes a log file in blocks,
so the log goes to a pseudo-terminal, which it writes line by line, and a thread reads it as it
comes. What speech-dispatcher was given is kept as well, for the messages of a failed test.
"""

import os
import re
import shutil
import subprocess
import tempfile
import threading

import processes

START_WAIT = 30  # seconds for Orca to be up and listening
SPEECH_WAIT = 10  # seconds for a phrase to be spoken after the action that causes it

# A phrase, then the voice it was spoken in: "SPEECH OUTPUT: 'Cards.'{...}" or "'tab ' {...}".
SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\s*[\[{].*)?$")

MODULE_CONF = """\
GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {spoken}"
GenericCmdDependency "printf"
AddVoice "en" "MALE1" "capture"
DefaultVoice "capture"
"""

SPEECHD_CONF = """\
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
DefaultLanguage "en"
AudioOutputMethod "libao"
LogLevel 3
LogDir "{logs}"
"""


class Orca(processes.Started):
    """Orca (43 on Debian 12, 48 on Debian 13) with a private speech-dispatcher. `env` is the
    environment of the session: the display and the session bus on which the accessibility bus
    says a screen reader is on. `greeting` is what Orca says once it listens, in the language of
    `env`."""

    def __init__(self, env, greeting="Screen reader on."):
        self._env = dict(env)
        self._greeting = greeting
        self._dir = None
        self._speechd = None
        self._orca = None
        self._master = None
        self._reader = None
        self._lock = threading.Lock()
        self._phrases = []
        self._log_tail = []

    def start(self):
        for program in ("orca", "speech-dispatcher"):
            if not shutil.which(program):
                raise AssertionError(f"{program} is not installed "
                                     "(scripts/install-deps.sh installs it)")
        self._dir = tempfile.mkdtemp(prefix="velmora-orca-")
        home = os.path.join(self._dir, "home")
        config = os.path.join(self._dir, "speechd")
        prefs = os.path.join(self._dir, "orca-prefs")
        logs = os.path.join(self._dir, "logs")
        for path in (home, config, os.path.join(config, "modules"), prefs, logs):
            os.makedirs(path)
        self.spoken_file = os.path.join(self._dir, "spoken.txt")
        with open(os.path.join(config, "speechd.conf"), "w", encoding="utf-8") as conf:
            conf.write(SPEECHD_CONF.format(logs=logs))
        with open(os.path.join(config, "modules", "capture.conf"), "w", encoding="utf-8") as conf:
            conf.write(MODULE_CONF.format(spoken=self.spoken_file))
        # No sound card here: libao's null driver takes whatever would be played.
        with open(os.path.join(home, ".libao"), "w", encoding="utf-8") as conf:
            conf.write("default_driver=null\n")
        socket = os.path.join(self._dir, "speechd.sock")

        env = dict(self._env)
        env["HOME"] = home
        env["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
        env["XDG_DATA_HOME"] = os.path.join(home, ".local", "share")
        env["XDG_CACHE_HOME"] = os.path.join(home, ".cache")
        env["GSETTINGS_BACKEND"] = "memory"
        env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        self._speechd_log = open(os.path.join(logs, "speechd.out"), "wb")
        self._speechd = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-C", config, "-S", socket,
             "-c", "unix_socket"],
            env=env, stdin=subprocess.DEVNULL, stdout=self._speechd_log,
            stderr=subprocess.STDOUT, preexec_fn=processes.die_with_parent)
        if not processes.wait_until(lambda: os.path.exists(socket) or self._speechd.poll(),
                                    START_WAIT, interval=0.05) or not os.path.exists(socket):
            raise AssertionError(f"speech-dispatcher did not start: {self._file(logs)}")

        self._master, slave = os.openpty()
        log_path = os.ttyname(slave)
        self._reader = threading.Thread(target=self._read_log, daemon=True)
        self._reader.start()
        self._orca = subprocess.Popen(
            ["orca", "-u", prefs, "--debug-file", log_path],
            env=env, stdin=subprocess.DEVNULL, stdout=slave, stderr=slave,
            preexec_fn=processes.die_with_parent)
        os.close(slave)
        if not processes.wait_until(self._listening, START_WAIT, interval=0.1):
            raise AssertionError("Orca did not start listening; its log ends:\n"
                                 + "\n".join(self._log_tail[-40:]))

    def _file(self, directory):
        text = []
        for name in sorted(os.listdir(directory)):
            with open(os.path.join(directory, name), "rb") as log:
                text.append(f"{name}: " + log.read()[-1500:].decode(errors="replace"))
        return "\n".join(text) or "(no logs)"

    def _read_log(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return  # Orca has gone and closed its end
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            with self._lock:
                for raw in lines:
                    line = raw.decode(errors="replace").rstrip("\r")
                    self._log_tail.append(line)
                    match = SPEECH_LINE.search(line)
                    if match:
                        self._phrases.append(match.group(1))
                del self._log_tail[:-20000]

    def _listening(self):
        if self._orca.poll() is not None:
            raise AssertionError(f"Orca ended with exit code {self._orca.returncode}; its log:\n"
                                 + "\n".join(self._log_tail[-40:]))
        # Orca listens to events once its event manager is active, and says so at once.
        with self._lock:
            return (any("EVENT MANAGER: Activated" in line for line in self._log_tail)
                    and self._greeting in self._phrases)

    def phrases(self):
        with self._lock:
            return list(self._phrases)

    def mark(self):
        """Where the phrases spoken from now on begin."""
        return len(self.phrases())

    def wait_for(self, wanted, since, what):
        """Waits until every phrase pattern in `wanted` (regular expressions, matched in that
        order) has been spoken since the mark `since`; returns the phrases spoken since then."""
        def heard():
            spoken = self.phrases()[since:]
            position = 0
            for pattern in wanted:
                while position < len(spoken) and not re.search(pattern, spoken[position]):
                    position += 1
                if position == len(spoken):
                    return None
                position += 1
            return spoken

        spoken = processes.wait_until(heard, SPEECH_WAIT, interval=0.05)
        if spoken is None:
            with self._lock:
                events = [line for line in self._log_tail
                          if "OBJECT EVENT:" in line or "locusOfFocus" in line][-30:]
            raise AssertionError(f"{what}: Orca did not speak {wanted} in that order; it spoke "
                                 f"{self.phrases()[since:]}; the last events it saw:\n"
                                 + "\n".join(events))
        return spoken

    def close(self):
        processes.stop_process(self._orca)
        processes.stop_process(self._speechd)
        self._orca = self._speechd = None
        if self._master is not None:
            os.close(self._master)
            self._master = None
        if self._reader is not None:
            self._reader.join(5)
            self._reader = None
        if getattr(self, "_speechd_log", None):
            self._speechd_log.close()
            self._speechd_log = None
        if self._dir:
            shutil.rmtree(self._dir, ignore_errors=True)
            self._dir = None
