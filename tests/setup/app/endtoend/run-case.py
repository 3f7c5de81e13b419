"""Runs one end-to-end case of the installer under Wine: run-case.py CONFIG CASE"""
import os
import sys

import cases_base_folder
import cases_failures
import cases_install
import cases_message_box
import cases_unpack
from case_context import CaseContext

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
from case_runner import run_case  # noqa: E402

CASES = {**cases_install.CASES, **cases_failures.CASES, **cases_unpack.CASES, **cases_message_box.CASES,
         **cases_base_folder.CASES}


def reset(context):
    # Nothing a case made stays behind for the tests after it in the same prefix.
    context.env.reset()


if __name__ == "__main__":
    sys.exit(run_case(CASES, CaseContext, reset))
