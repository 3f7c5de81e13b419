"""Checks of what an install left: the work folder against the package's archive items (names,
bytes, attributes, times), the empty Temp folder, the control folder and the control's
registration, and reg.ini byte for byte."""
import os

from expected_install import CONTROL_FILES
from installer_environment import check_entries, join
from wine_session import check

CONTROL_NAME = "Qorvan browser control"


def regini_bytes(text):
    """reg.ini as the installer writes it: UTF-16LE with a byte-order mark."""
    return b"\xff\xfe" + text.encode("utf-16-le")


def release_regini(*versions, earlier=""):
    """An earlier text followed by the Release section the installer writes for the versions."""
    return earlier + "[Release]\r\n" + "".join(f"{v}=Marn1,Tiravo\r\n" for v in versions) + "\r\n"


def check_items(env, work, found, items):
    check_entries(found, [item.name for item in items], work)
    by_name = {name.lower(): entry for name, entry in found.items()}
    for item in items:
        entry = by_name[item.name.lower()]
        where = join(work, item.name)
        check(entry["size"] == len(item.data), f"{where}: {entry['size']} bytes, expected {len(item.data)}")
        check(entry["attributes"] == item.attributes,
              f"{where}: attributes {entry['attributes']:#x}, expected {item.attributes:#x}")
        check(entry["write"] == item.write_time, f"{where}: written {entry['write']}, expected {item.write_time}")
        check(entry["access"] == item.write_time, f"{where}: accessed {entry['access']}, expected {item.write_time}")
        check(env.read(where) == item.data, f"{where}: the bytes differ from the archive item")


def check_files(env, folder, found, files):
    """The folder holds exactly these files (name -> bytes)."""
    check_entries(found, list(files), folder)
    for name, data in files.items():
        check(env.read(join(folder, name)) == data, f"{join(folder, name)}: the bytes differ")


def check_registered(env):
    expected = (CONTROL_NAME, join(env.control_folder, "qorvan2.ocx").lower(), "Apartment")
    found = env.registration()
    check(found is not None, "the control is not registered")
    check((found[0], found[1].lower(), found[2]) == expected, f"registration {found}, expected {expected}")


def check_not_registered(env):
    check(env.registration() is None, f"the control is registered: {env.registration()}")


def check_control_installed(env, expected, extra=()):
    (found,) = env.listing(env.control_folder)
    check_entries(found, CONTROL_FILES + list(extra), env.control_folder)
    for name in CONTROL_FILES:
        path = join(env.control_folder, name)
        check(env.read(path) == expected.control_files[name], f"{path}: the bytes differ")
    check_registered(env)


def check_regini(env, base, text):
    path = join(base, "reg.ini")
    data = env.read(path)
    want = regini_bytes(text)
    check(data == want, f"{path}:\n  got      {data!r}\n  expected {want!r}")


def check_complete_install(env, expected, base, regini_text, other_versions=(), control_extra=()):
    """Everything a successful install of `expected` into `base` leaves."""
    work = join(base, expected.version)
    base_found, work_found, temp_found = env.listing(base, work, join(base, "Temp"))
    check_entries(base_found, [expected.version, "Temp", "reg.ini", *other_versions], base)
    check_items(env, work, work_found, expected.items)
    check(temp_found == {}, f"{join(base, 'Temp')} is not an empty folder: {temp_found}")
    check_control_installed(env, expected, control_extra)
    check_regini(env, base, regini_text)


def check_nothing_installed(env):
    for candidate in env.base_candidates():
        check(not exists(env, candidate), f"{candidate} exists")
    (found,) = env.listing(env.control_folder)
    check(found == {}, f"the control folder is not empty: {sorted(found or {})}")
    check_not_registered(env)


def exists(env, path):
    return os.path.lexists(env.unix(path))
