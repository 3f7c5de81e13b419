"""The Wine prefix the end-to-end tests run in: starting ui-driver with a script, reading and
changing the registry with Wine's reg, and mapping Windows paths to the Linux files behind them."""
import json
import os
import subprocess
from dataclasses import dataclass, field


class CaseFailure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


@dataclass
class DriverRun:
    returncode: int
    output: str
    events: list = field(default_factory=list)  # (seconds or None, key, value)

    def values(self, key):
        return [value for _, key_, value in self.events if key_ == key]

    def value(self, key):
        found = self.values(key)
        check(len(found) == 1, f"expected one '{key}' line, got {found!r}\n{self.output}")
        return found[0]

    def times(self, key):
        return [(stamp, value) for stamp, key_, value in self.events if key_ == key]


def parse_line(line):
    stamp = None
    if line.startswith("+"):
        first, _, line = line.partition(" ")
        stamp = float(first[1:])
    key, _, rest = line.partition(" ")
    value = json.loads(rest) if rest[:1] in ('"', "{") else rest
    return stamp, key, value


def matching_name(folder, name):
    """The name of the entry of `folder` that equals `name` ignoring case, else `name` itself."""
    if os.path.lexists(os.path.join(folder, name)) or not os.path.isdir(folder):
        return name
    return next((entry for entry in os.listdir(folder) if entry.lower() == name.lower()), name)


def windows_path(unix_path):
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


class WineSession:
    def __init__(self, config):
        self.runner = config["runner"]
        self.arch = config["arch"]
        self.prefix = config["prefix"]
        self.driver = config["driver"]

    def wine(self, *args, timeout=60, check_rc=True, env=None):
        result = subprocess.run([self.runner, self.arch, self.prefix, *args], capture_output=True,
                                timeout=timeout, stdin=subprocess.DEVNULL, env={**os.environ, **(env or {})})
        text = result.stdout.decode("utf-8", "replace")
        check(not check_rc or result.returncode == 0,
              f"wine {' '.join(args)} failed ({result.returncode}): {text}{result.stderr.decode('utf-8', 'replace')}")
        return result.returncode, text

    def drive(self, *commands, timeout=90, expect_success=True, env=None):
        rc, text = self.wine(self.driver, *commands, timeout=timeout, check_rc=False, env=env)
        run = DriverRun(rc, text, [parse_line(line) for line in text.splitlines() if line])
        check(not expect_success or rc == 0, f"ui-driver failed ({rc}):\n{text}")
        return run

    def reg_query(self, key, value=None):
        """The value's data as text, or None when the key or value is missing."""
        args = ["reg", "query", key] + (["/v", value] if value else ["/ve"])
        rc, text = self.wine(*args, check_rc=False)
        if rc != 0:
            return None
        for line in text.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                return parts[2] if len(parts) == 3 else ""
        return None

    def reg_key_exists(self, key):
        return self.wine("reg", "query", key, check_rc=False)[0] == 0

    def reg_add(self, key, value, data, kind="REG_SZ"):
        self.wine("reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f")

    def reg_delete_key(self, key):
        self.wine("reg", "delete", key, "/f", check_rc=False)

    def reg_delete_value(self, key, value):
        self.wine("reg", "delete", key, "/v", value, "/f", check_rc=False)

    def unix_path(self, path):
        """The Linux path of a Windows path on one of the prefix's drives; like Windows, it finds
        existing names in any case."""
        check(path[1:2] == ":", f"not a path on a drive: {path!r}")
        found = os.path.realpath(os.path.join(self.prefix, "dosdevices", path[:2].lower()))
        for part in [p for p in path[2:].split("\\") if p]:
            found = os.path.join(found, matching_name(found, part))
        return found

    def has_drive(self, letter):
        return os.path.exists(os.path.join(self.prefix, "dosdevices", letter.lower() + ":"))
