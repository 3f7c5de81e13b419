"""The main of a Python end-to-end suite's run-case.py: runs one named case, run-case.py CONFIG CASE."""
import json
import sys
import traceback


def run_case(cases, make_subject, finish, args=None):
    """Runs the case named by `args` (CONFIG, CASE; default: the command line) from `cases` on
    what `make_subject(config)` gives, then `finish(subject)` whatever happened, so that nothing
    of the case outlives it. A failed check (an AssertionError) prints FAIL and gives 1, any other
    error its trace and 1."""
    try:
        config_path, name = args or sys.argv[1:3]
        with open(config_path, encoding="utf-8") as f:
            config = json.load(f)
        case = cases.get(name)
        if case is None:
            print(f"unknown case {name}; known: {' '.join(sorted(cases))}")
            return 2
        subject = make_subject(config)
        try:
            case(subject)
        except AssertionError as failure:
            print(f"FAIL {name}: {failure}")
            return 1
        finally:
            finish(subject)
        print(f"PASS {name}")
        return 0
    except Exception:
        traceback.print_exc()
        return 1
