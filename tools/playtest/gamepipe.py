"""The game as a child process played through its script pipe (`--script -`).

The game reads one command per line from standard input and runs it at once; a `state` line is
written back before the next command is read, so every send below ends with `state` and waits
for that line. Nothing else of the game is reached: what the bot knows is what the state lines
say, what it does is what a script can do.
"""

import json
import os
import subprocess
import tempfile
import time


class GameEnded(Exception):
    """The game closed before it answered: its last words on standard error say why."""


class GamePipe:
    def __init__(self, binary, night, seed, data_dir=None, extra_args=()):
        self.own_dir = None
        if data_dir is None:
            self.own_dir = tempfile.TemporaryDirectory(prefix="gloamkeep-bot-")
            data_dir = self.own_dir.name
        self.errors = tempfile.TemporaryFile(mode="w+")
        args = [binary, "--headless", "--data-dir", data_dir, "--seed", str(seed),
                "--script", "-"]
        if night:
            args += ["--night", str(night)]
        self.process = subprocess.Popen(args + list(extra_args), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=self.errors, text=True,
                                        bufsize=1)
        self.state = {}
        self.wall = 0.0  # seconds spent waiting for the game
        self.returncode = None  # the game's exit status, once closed
        self.error_text = ""    # what the game wrote on standard error, once closed

    @property
    def pid(self):
        return self.process.pid

    def send(self, *commands):
        """Runs the commands, then answers the state line that follows them."""
        started = time.perf_counter()
        try:
            self.process.stdin.write("".join(c + "\n" for c in commands) + "state\n")
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            raise GameEnded(self.last_error())
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise GameEnded(self.last_error())
            if line.startswith("{"):
                break
        self.wall += time.perf_counter() - started
        self.state = json.loads(line)
        return self.state

    def last_error(self):
        self.process.poll()
        self.errors.seek(0)
        lines = [l.strip() for l in self.errors.read().splitlines() if l.strip()]
        status = self.process.returncode
        words = lines[-1] if lines else "no message"
        return f"the game closed (status {status}): {words}"

    def memory_kib(self, field="VmRSS"):
        """The game's memory from the kernel's account of the process: `VmRSS` resident now,
        `VmHWM` the most it has been resident."""
        try:
            with open(f"/proc/{self.process.pid}/status") as status:
                for line in status:
                    if line.startswith(field + ":"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0

    def close(self):
        if self.errors.closed:
            return
        if self.process.poll() is None:
            try:
                self.process.stdin.write("quit\n")
                self.process.stdin.close()
            except (BrokenPipeError, OSError):
                pass
            try:
                self.process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.returncode = self.process.returncode
        self.errors.seek(0)
        self.error_text = self.errors.read()
        self.errors.close()
        if self.own_dir:
            self.own_dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
