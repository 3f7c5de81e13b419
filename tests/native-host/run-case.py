"""Runs one case of the native-messaging host under Wine: run-case.py CONFIG CASE"""
import os
import sys

from host_cases import CASES
from host_session import HostBench

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from case_runner import run_case  # noqa: E402


def cleanup(bench):
    # No host or consent box of this case outlives it.
    bench.cleanup()


if __name__ == "__main__":
    sys.exit(run_case(CASES, HostBench, cleanup))
