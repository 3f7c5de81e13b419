"""The signed setup.exe installs end to end under Wine exactly as the shipped one does (the
end-to-end case shipped-first-install, run on it and the package it carries), and the control files
it leaves on disk verify against the throwaway CA:
  install-signed.py ENDTOEND_CONFIG SETUP_EXE PACKAGE CAFILE CONFIG_OUT"""
import importlib.util
import json
import os
import subprocess
import sys

ENDTOEND = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "setup", "app", "endtoend")
sys.path.insert(0, ENDTOEND)
from installer_environment import join  # noqa: E402
from wine_session import check  # noqa: E402

CASE = "shipped-first-install"
INSTALLED_BINARIES = ["qorvan2.ocx", "Dovek14.dll"]


def load_runner():
    spec = importlib.util.spec_from_file_location("run_case", os.path.join(ENDTOEND, "run-case.py"))
    runner = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(runner)
    return runner


def main(endtoend_config, setup, package, cafile, config_out):
    with open(endtoend_config, encoding="utf-8") as f:
        config = json.load(f)
    config["setups"]["ship"] = {"exe": os.path.abspath(setup), "package": os.path.abspath(package)}
    with open(config_out, "w", encoding="utf-8") as f:
        json.dump(config, f, indent=2)

    runner = load_runner()
    shipped_install = runner.CASES[CASE]

    def signed_install(t):
        shipped_install(t)
        for name in INSTALLED_BINARIES:
            path = t.env.unix(join(t.env.control_folder, name))
            verified = subprocess.run(["osslsigncode", "verify", "-CAfile", cafile, "-in", path],
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            check(verified.returncode == 0, f"{name} as installed does not verify:\n{verified.stdout}")
            print(f"{name} as installed: signature verified")

    runner.CASES[CASE] = signed_install
    return runner.run_case(runner.CASES, runner.CaseContext, runner.reset, [config_out, CASE])


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:6]))
