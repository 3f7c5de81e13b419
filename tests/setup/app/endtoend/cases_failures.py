"""Cases where the install stops or the installer refuses to start, and one where it makes a missing
folder: the control folder missing or blocked, locked files, a cabinet tool that fails, damaged
packages, and Windows older than XP."""
import os
import shutil

import installer_messages as text
from case_context import check_exit, check_message, check_success
from expected_install import archive_zip
from install_checks import (check_complete_install, check_control_installed, check_files, check_items,
                            check_nothing_installed, check_not_registered, release_regini)
from installer_environment import check_entries, join, place_file, remove
from wine_session import check, windows_path

CASES = {}
APP_DEFAULTS_KEY = r"HKCU\Software\Wine\AppDefaults"


def case(name):
    def register(function):
        CASES[name] = function
        return function
    return register


def package_files(expected, *names):
    return {name: expected.entries[name] for name in names}


def marker_lines(t, path):
    return t.env.read(path).decode("utf-16-le").splitlines()


def check_stopped_in_control_step(t, expected, control_found, extracted=True, extra=None):
    """After step 2 stopped at the first copy: the cabinet tool is gone, the rest of the package and
    whatever the tool extracted stay in the work folder; nothing further happened."""
    files = package_files(expected, "qorvan2.cab", "Tiravo.bin", "Marn1.bin", "Pirvona.bin", "lzma.exe")
    if extracted:
        files.update({name: expected.control_files[name] for name in ("qorvan2.ocx", "qorvan2.inf", "Dovek14.dll")})
    files.update(extra or {})
    base_found, work_found, control = t.env.listing(t.base(), t.work(), t.env.control_folder)
    check_entries(base_found, [expected.version, "Temp"], t.base())
    check_files(t.env, t.work(), work_found, files)
    check(control == control_found, f"control folder {control}, expected {control_found}")
    check_not_registered(t.env)


@case("no-control-folder")
def no_control_folder(t):
    """A system where no browser made the control folder yet: the installer makes it."""
    remove(t.env.unix(t.env.control_folder))
    check_success(t.install())
    check_complete_install(t.env, t.expected(), t.base(), release_regini(t.expected().version))


@case("control-folder-blocked")
def control_folder_blocked(t):
    """A file stands where the control folder would be: the first copy fails and the install stops."""
    remove(t.env.unix(t.env.control_folder))
    place_file(t.env.unix(t.env.control_folder), b"not a folder")
    check_message(t.install(), text.copy_failed(join(t.env.control_folder, "qorvan2.ocx")))
    check_stopped_in_control_step(t, t.expected(), None)


@case("locked-control-file")
def locked_control_file(t):
    held = join(t.env.control_folder, "qorvan2.ocx")
    check_message(t.install(before=[f"hold {held}"]), text.copy_failed(held))
    (control,) = t.env.listing(t.env.control_folder)
    check_stopped_in_control_step(t, t.expected(), control)
    check_entries(control, ["qorvan2.ocx"], t.env.control_folder)
    check(t.env.read(held) == b"", "the held control file was changed")


@case("locked-package-file")
def locked_package_file(t):
    os.makedirs(t.env.unix(t.work()))
    held = join(t.work(), "Tiravo.bin")
    check_message(t.install(before=[f"hold {held}"]), held + text.WRITE_FAILED)
    base_found, work_found = t.env.listing(t.base(), t.work())
    check_entries(base_found, [t.expected().version, "Temp"], t.base())
    check_files(t.env, t.work(), work_found, {**package_files(t.expected(), "CabArc.Exe", "qorvan2.cab"), "Tiravo.bin": b""})
    check_nothing_in_control_folder(t)


@case("locked-archive-item")
def locked_archive_item(t):
    expected = t.expected()
    first, second = expected.archives["Marn1.bin"][:2]
    os.makedirs(t.env.unix(t.work()))
    held = join(t.work(), second.name)
    check_message(t.install(before=[f"hold {held}"]), text.copy_failed(held))
    base_found, work_found = t.env.listing(t.base(), t.work())
    check_entries(base_found, [expected.version, "Temp"], t.base())
    rest = package_files(expected, "Tiravo.bin", "Pirvona.bin", "lzma.exe")
    rest.update({"abc.zip": archive_zip(expected.entries["Marn1.bin"]), second.name: b""})
    check_files(t.env, t.work(), {k: v for k, v in work_found.items() if k.lower() != first.name.lower()}, rest)
    check_items(t.env, t.work(), {k: v for k, v in work_found.items() if k.lower() == first.name.lower()}, [first])
    check_control_installed(t.env, expected)
    check(not os.path.exists(t.env.unix(join(t.base(), "reg.ini"))), "reg.ini was written")


@case("failing-cabarc")
def failing_cabarc(t):
    expected = t.expected("failing-cabarc")
    check_message(t.install("failing-cabarc"), text.copy_failed(join(t.env.control_folder, "qorvan2.ocx")))
    marker = join(t.work("failing-cabarc"), "CabArc.exe.ran")
    check(marker_lines(t, marker) == ["CabArc -o X qorvan2.cab"], f"the cabinet tool ran as {marker_lines(t, marker)}")
    check_stopped_in_control_step(t, expected, {}, extracted=False, extra={"CabArc.exe.ran": t.env.read(marker)})


def check_nothing_in_control_folder(t):
    (control,) = t.env.listing(t.env.control_folder)
    check(control == {}, f"the control folder holds {control}")
    check_not_registered(t.env)


def damaged_start_case(name, setup):
    @case(name)
    def run(t):
        shown = t.drive(f"start {t.setup_exe(setup)}", "msgbox", "exit")
        check_message(shown, text.DAMAGED)
        # The dialog manager may flash the cancelled dialog once the message is answered.
        keys = [key for _, key, _ in shown.events]
        check("seen.dialog" not in keys[:keys.index("closed")], f"the dialog showed before the message closed: {keys}")
        check_exit(shown)
        check_nothing_installed(t.env)


damaged_start_case("no-package", "no-package")
damaged_start_case("empty-package", "empty-package")


def incomplete_entry_case(name, setup):
    """Entry 3 is not whole in the package: it is not written, and the install stops there."""
    @case(name)
    def run(t):
        expected = t.expected("shipped")
        shown = t.install(setup)
        t.check_dialog(shown, expected.version)
        check_message(shown, join(t.work(), "Tiravo.bin") + text.WRITE_FAILED)
        base_found, work_found = t.env.listing(t.base(), t.work())
        check_entries(base_found, [expected.version, "Temp"], t.base())
        check_files(t.env, t.work(), work_found, package_files(expected, "CabArc.Exe", "qorvan2.cab"))
        check_nothing_in_control_folder(t)


incomplete_entry_case("cut-package", "cut")
incomplete_entry_case("huge-data-length", "huge-data")


@case("huge-name-length")
def huge_name_length(t):
    expected = t.expected("shipped")
    shown = t.install("huge-name")
    # The name is empty, so the path is the work folder itself.
    check_message(shown, t.work() + text.WRITE_FAILED)
    base_found, work_found = t.env.listing(t.base(), t.work())
    check_entries(base_found, [expected.version, "Temp"], t.base())
    check_files(t.env, t.work(), work_found, package_files(expected, "CabArc.Exe", "qorvan2.cab", "Tiravo.bin"))
    check_nothing_in_control_folder(t)


@case("huge-version-length")
def huge_version_length(t):
    """No version can be read: the dialog shows none, and no work folder is made of it."""
    shown = t.install("huge-version")
    t.check_dialog(shown, "")
    check_message(shown, text.FOLDER_FAILED)
    (base_found,) = t.env.listing(t.base())
    check(not base_found, f"the base folder holds {base_found}")
    check_nothing_in_control_folder(t)


@case("windows-2000")
def windows_2000(t):
    """Wine reports Windows 2000 to this one program name (its per-program settings)."""
    name = "setup2k"
    exe = os.path.join(t.config["scratch"], name + ".exe")
    shutil.copy(t.config["setups"]["shipped"]["exe"], exe)
    key = join(APP_DEFAULTS_KEY, name + ".exe")
    t.session.reg_add(key, "Version", "win2k")
    try:
        shown = t.drive(f"start {windows_path(exe)}", "msgbox", "exit")
    finally:
        t.session.reg_delete_key(key)
    check_message(shown, text.OLD_WINDOWS, caption=name, owned=False)
    check(not shown.values("seen.dialog"), "the dialog showed")
    check_exit(shown)
    check_nothing_installed(t.env)
