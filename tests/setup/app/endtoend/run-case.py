"""Runs one end-to-end case of the installer under Wine: run-case.py CONFIG CASE"""
import json
import sys
import traceback

import cases_base_folder
import cases_failures
import cases_install
from case_context import CaseContext
from wine_session import CaseFailure

CASES = {**cases_install.CASES, **cases_failures.CASES, **cases_base_folder.CASES}


def main(config_path, name):
    with open(config_path, encoding="utf-8") as f:
        config = json.load(f)
    case = CASES.get(name)
    if case is None:
        print(f"unknown case {name}; known: {' '.join(sorted(CASES))}")
        return 2
    context = CaseContext(config)
    try:
        case(context)
    except CaseFailure as failure:
        print(f"FAIL {name}: {failure}")
        return 1
    finally:
        # Nothing a case made stays behind for the tests after it in the same prefix.
        context.env.reset()
    print(f"PASS {name}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(*sys.argv[1:3]))
    except Exception:
        traceback.print_exc()
        sys.exit(1)
