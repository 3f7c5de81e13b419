"""Turns the driver's logs of the install benchmark into figures:
  breakdown.py PACKAGE BASELINE-LOG LOG...
Each step ends at an event the driver saw from outside (a file or key appearing or vanishing)."""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "setup", "app", "endtoend"))
from package_layout import read_package  # noqa: E402
from wine_session import parse_line  # noqa: E402

# (step, event key, path ending) in the order the install reaches them; the first is the start.
MARKS = [
    (None, "start", None),
    ("start-up: process, package loaded, dialog shown", "seen.dialog", None),
    (None, "press", None),   # after the driver's memory scans, which are not timed
    ("step 1: work folder made", "appear", "\\1.0.72.1"),
    ("step 1: six package files written", "appear", "\\lzma.exe"),
    ("step 2: cabinet tool ran, deleted", "vanish", "\\cabarc.exe"),
    ("step 2: four files copied to the control folder", "appear", "\\dovek14.dll"),
    ("step 2: control registered", "appear", "\\inprocserver32"),
    ("step 3: Marn1 decompressed (lzma.exe)", "vanish", "\\marn1.bin"),
    ("step 3: Marn1 extracted", "vanish", "\\abc.zip"),
    ("step 3: Tiravo decompressed", "vanish", "\\tiravo.bin"),
    ("step 3: Tiravo extracted", "vanish", "\\abc.zip"),
    ("step 3: Pirvona decompressed", "vanish", "\\pirvona.bin"),
    ("step 3: Pirvona extracted", "vanish", "\\abc.zip"),
    ("step 3: lzma.exe deleted", "vanish", "\\lzma.exe"),
    ("step 4: reg.ini written", "appear", "\\reg.ini"),
    ("success message shown", "msgbox", None),
]


POLL_SECONDS = 0.003


def read_log(path):
    with open(path, encoding="utf-8") as f:
        return [parse_line(line) for line in f.read().splitlines() if line]


def mark_times(events):
    """The time of each mark in order. Changes seen in one poll of the driver (every 2 ms) are
    listed in its watch order, not in the order they happened, so each mark is looked for from one
    poll before the previous mark on, skipping the events already taken."""
    times, taken = [], set()
    for _, key, ending in MARKS:
        since = times[-1] - POLL_SECONDS if times else float("-inf")
        for index, (stamp, event_key, value) in enumerate(events):
            if stamp is None or stamp < since or index in taken:
                continue
            if event_key == key and (ending is None or value.lower().endswith(ending)):
                times.append(stamp)
                taken.add(index)
                break
        else:
            raise SystemExit(f"no '{key} {ending}' in the log")
    return times


def main(package_path, baseline_log, logs):
    layout = read_package(package_path)
    runs = [read_log(log) for log in logs]
    all_times = [mark_times(events) for events in runs]
    print(f"install benchmark: {len(runs)} runs after one warm-up, warm wineserver, median (min-max) in ms;")
    print("each step ends when the driver, polling every 2 ms, sees its file or key change")
    for i in range(1, len(MARKS)):
        if MARKS[i][0] is None:
            continue
        spans = [max(0.0, t[i] - t[i - 1]) * 1000 for t in all_times]
        print(f"  {MARKS[i][0]:<50} {statistics.median(spans):8.1f}  ({min(spans):.1f}-{max(spans):.1f})")
    totals = [(t[-1] - t[2]) * 1000 for t in all_times]
    print(f"  {'OK to the success message':<50} {statistics.median(totals):8.1f}  ({min(totals):.1f}-{max(totals):.1f})")
    report_memory(layout, runs[-1], read_log(baseline_log))


def report_memory(layout, events, baseline):
    def values(log, key):
        return [value for _, k, value in log if k == key]

    peaks = [int(v) for v in values(events, "memory.peak_working_set")]
    private = [int(v) for v in values(events, "memory.peak_private")]
    base_peak = int(values(baseline, "memory.peak_working_set")[0])
    base_private = int(values(baseline, "memory.peak_private")[0])
    copies = values(events, "copies")
    package_size = os.path.getsize(sys.argv[1])
    largest = max(e.size for e in layout.entries)

    def mb(n):
        return f"{n / 2**20:.2f} MiB"

    print(f"package {mb(package_size)} ({package_size} bytes), largest entry {mb(largest)} ({largest} bytes): "
          f"together {mb(package_size + largest)}")
    print(f"peak working set: without a package {mb(base_peak)}; with it, at the dialog {mb(peaks[0])} "
          f"(+{mb(peaks[0] - base_peak)}), at the success message {mb(peaks[1])} (+{mb(peaks[1] - base_peak)})")
    print(f"private bytes (highest seen): without a package {mb(base_private)}; at the dialog {mb(private[0])} "
          f"(+{mb(private[0] - base_private)}), at the success message {mb(private[1])} (+{mb(private[1] - base_private)})")
    half = len(copies) // 2
    data_entries = layout.entries[1:5]
    for label, found in (("at the dialog", copies[:half]), ("at the success message", copies[half:])):
        print(f"copies of the data entries' bytes in memory {label} (private/image): "
              + ", ".join(f"{e.name} {c['private']}/{c['image']}" for e, c in zip(data_entries, found)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
