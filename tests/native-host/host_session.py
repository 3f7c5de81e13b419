"""The native-messaging host under Wine, as a browser drives it: started with a caller's command
line, fed frames (a 32-bit little-endian length, then UTF-8 JSON) on stdin, its answers read as
frames from stdout and its log from stderr."""
import json
import os
import queue
import struct
import subprocess
import tempfile
import threading
import time

CHROMIUM_CALLER = "chrome-extension://fcooaifacoankchekdeibpfjaimeahoi/"
FIREFOX_CALLER = "keybridge@keybridge.local"
MAX_ANSWER = 1024 * 1024


class CaseFailure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


def frame(body):
    """A frame around `body` (bytes, or an object sent as compact JSON)."""
    if not isinstance(body, bytes):
        body = json.dumps(body, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    return struct.pack("<I", len(body)) + body


class HostProcess:
    def __init__(self, wine, exe, args, cwd, env=None):
        self.answers = queue.Queue()
        self.raw_answers = []
        self.stderr_chunks = []
        self.proc = subprocess.Popen([*wine, exe, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=cwd, env={**os.environ, **(env or {})})
        self.readers = [threading.Thread(target=self._read_frames, daemon=True),
                        threading.Thread(target=self._read_log, daemon=True)]
        for reader in self.readers:
            reader.start()

    def _read_exactly(self, size):
        data = b""
        while len(data) < size:
            piece = self.proc.stdout.read(size - len(data))
            if not piece:
                break
            data += piece
        return data

    def _read_frames(self):
        while True:
            header = self._read_exactly(4)
            if len(header) < 4:
                self.answers.put(("end", header))
                return
            (length,) = struct.unpack("<I", header)
            if length >= MAX_ANSWER:
                self.answers.put(("oversize", length))
                return
            body = self._read_exactly(length)
            if len(body) < length:
                self.answers.put(("cut", header + body))
                return
            self.raw_answers.append(header + body)
            self.answers.put(("frame", body))

    def _read_log(self):
        for chunk in iter(lambda: self.proc.stderr.read1(4096), b""):
            self.stderr_chunks.append(chunk)

    def send(self, *bodies):
        for body in bodies:
            self.write(frame(body))

    def write(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def close_input(self):
        self.proc.stdin.close()

    def answer(self, timeout=20):
        """The next answer as an object; fails on anything but one whole frame of JSON."""
        try:
            kind, data = self.answers.get(timeout=timeout)
        except queue.Empty:
            raise CaseFailure(f"no answer within {timeout} s; log:\n{self.log()}")
        check(kind == "frame", f"expected an answer, got {kind} {data!r}; log:\n{self.log()}")
        try:
            return json.loads(data.decode("utf-8"))
        except (UnicodeDecodeError, ValueError) as error:
            raise CaseFailure(f"an answer that is not UTF-8 JSON ({error}): {data!r}")

    def no_answer_for(self, seconds):
        try:
            kind, data = self.answers.get(timeout=seconds)
        except queue.Empty:
            return
        raise CaseFailure(f"expected no answer yet, got {kind} {data!r}")

    def call(self, request, timeout=20):
        self.send(request)
        return self.answer(timeout)

    def wait(self, timeout=20):
        """The exit code, after the host ended on its own; stdout must hold nothing more."""
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise CaseFailure(f"the host did not end within {timeout} s; log:\n{self.log()}")
        for reader in self.readers:
            reader.join(10)
        kind, data = self.answers.get(timeout=5)
        check(kind == "end" and data == b"", f"stdout held more than whole answers: {kind} {data!r}")
        return code

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def log(self):
        return b"".join(self.stderr_chunks).decode("utf-8", "replace")

    def token_calls(self):
        """What the substitute module was asked, one line per call (test build of the host)."""
        text = self.log()
        check("token calls:" in text, f"no record of token calls in the log:\n{text}")
        record = text.split("token calls:", 1)[1].split("end of token calls", 1)[0]
        return [line.strip() for line in record.strip().splitlines() if line.strip()]

    def peak_working_set_kib(self):
        """The host's peak working set as it reported it at its end (test build of the host)."""
        for line in self.log().splitlines():
            if line.startswith("peak working set KiB "):
                return int(line.split()[-1])
        raise CaseFailure(f"no peak working set in the log:\n{self.log()}")


class HostBench:
    """The prefix, the programs and the registry settings the cases share."""

    ALLOW_KEY = r"HKCU\Software\KeyBridge\NativeHost"
    VERSION_KEY = r"HKLM\SOFTWARE\OMRA\Selvo2001_OMRA_ENT"

    def __init__(self, config):
        self.config = config
        self.wine_cmd = [config["runner"], config["arch"], config["prefix"]]
        self.started = []

    def start(self, exe=None, args=None, module="full", scenario=None):
        exe = exe or self.config["host"]
        args = [CHROMIUM_CALLER] if args is None else args
        env = {"KIT_TOKEN_SCENARIO": scenario or ""}
        host = HostProcess(self.wine_cmd, exe, args, self.config["modules"][module], env)
        self.started.append(host)
        return host

    def wine(self, *args, timeout=60, env=None):
        result = subprocess.run([*self.wine_cmd, *args], capture_output=True, timeout=timeout,
                                stdin=subprocess.DEVNULL, env={**os.environ, **(env or {})})
        return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")

    def set_allow_list(self, origins):
        """Writes the allow-list (None removes the value)."""
        if origins is None:
            self.wine("reg", "delete", self.ALLOW_KEY, "/v", "AllowedOrigins", "/f")
            return
        rc, out, err = self.wine("reg", "add", self.ALLOW_KEY, "/v", "AllowedOrigins", "/t", "REG_MULTI_SZ",
                                 "/d", "\\0".join(origins), "/f")
        check(rc == 0, f"cannot write the allow-list: {out}{err}")

    def set_version(self, text):
        rc, out, err = self.wine("reg", "add", self.VERSION_KEY, "/v", "Version", "/d", text, "/f")
        check(rc == 0, f"cannot write the version: {out}{err}")

    def clicker(self, action, image="keybridge-host.exe", seconds=20):
        """Runs the clicker; returns {key: value} of what it printed (texts decoded)."""
        # Its output goes to a file, not a pipe: a Wine process that the clicker happens to start
        # (the desktop) inherits its standard handles and would hold a pipe open after it exits.
        with tempfile.TemporaryFile() as output:
            try:
                rc = subprocess.run([*self.wine_cmd, self.config["clicker"], image, action, str(seconds)],
                                    stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                                    timeout=seconds + 30).returncode
            except subprocess.TimeoutExpired:
                output.seek(0)
                raise CaseFailure(f"consent-clicker {action} hung; it printed: {output.read()!r}")
            output.seek(0)
            out = output.read().decode("utf-8", "replace")
        seen = {}
        for line in out.splitlines():
            key, _, value = line.partition(" ")
            seen[key] = json.loads(value) if value[:1] == '"' else value
        check(rc == 0, f"consent-clicker {action} failed ({rc}): {out}")
        return seen

    def clicker_async(self, action, image="keybridge-host.exe", seconds=20):
        result = {}

        def run():
            try:
                result["seen"] = self.clicker(action, image, seconds)
            except CaseFailure as failure:
                result["failure"] = failure
        thread = threading.Thread(target=run, daemon=True)
        thread.start()

        def join():
            thread.join(seconds + 40)
            if "failure" in result:
                raise result["failure"]
            return result.get("seen", {})
        return join

    def plugin_answers(self, module, scenario):
        """What the plug-in's four methods give in the browser stand-in, in the same situation:
        {method: int or bytes}."""
        methods = ["zqGetCount", "zqGetSN", "zqInitToken", "GetVersion"]
        env = {"KIT_TOKEN_SCENARIO": scenario or ""}
        result = subprocess.run([*self.wine_cmd, self.config["nphost"], self.config["plugin"], "new", "object 0",
                                 *[f"call 0 {m}" for m in methods]], capture_output=True, timeout=60,
                                stdin=subprocess.DEVNULL, cwd=self.config["modules"][module],
                                env={**os.environ, **env})
        out = result.stdout.decode("latin-1")
        answers = {}
        for line in out.splitlines():
            for m in methods:
                prefix = f"call 0 {m} -> true "
                if line.startswith(prefix):
                    answers[m] = parse_described(line[len(prefix):])
        check(len(answers) == 4, f"the browser stand-in did not answer all four methods:\n{out}")
        return answers

    def cleanup(self):
        for host in self.started:
            host.kill()


def parse_described(text):
    """The browser stand-in's description of a value: int N, or string "..." with \\xNN escapes."""
    if text.startswith("int "):
        return int(text[4:])
    check(text.startswith('string "') and text.endswith('"'), f"unexpected value {text!r}")
    body, out, i = text[8:-1], bytearray(), 0
    while i < len(body):
        if body.startswith("\\x", i):
            out.append(int(body[i + 2:i + 4], 16))
            i += 4
        else:
            out.append(ord(body[i]))
            i += 1
    return bytes(out)


def wait_until(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise CaseFailure(f"timed out waiting for {what}")
