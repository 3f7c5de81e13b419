"""The machine as the installer sees it inside the test prefix: its base-folder candidates, the
control folder, the control's registration; bringing all of them back to a clean state before a
case, and reading back what an install left."""
import os
import shutil

from wine_session import check

CONTROL_CLSID_KEY = r"HKCR\CLSID\{6B1C2E4A-9D3F-4B7E-A1C5-2F8D0E9B7A31}"
SHELL_FOLDERS_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"
# The user's folders that a fresh prefix links to the Linux home: their registry value, where they
# normally are, and the folder in the profile they are moved to while a case may install into them.
MOVABLE_FOLDERS = [
    ("Personal", r"%USERPROFILE%\Documents", "Documents-endtoend"),
    ("Templates", r"%USERPROFILE%\AppData\Roaming\Microsoft\Windows\Templates", "Templates-endtoend"),
]


def parent(path):
    path = path.rstrip("\\")
    cut = path.rfind("\\")
    return path[:cut] if cut > 0 else path


def join(*parts):
    return "\\".join(part.rstrip("\\") for part in parts)


class InstallerEnvironment:
    def __init__(self, session, scratch):
        self.session = session
        self.scratch = scratch
        self.redirect_marker = os.path.join(os.path.dirname(session.prefix), "endtoend-user-folders-moved")
        self.read_folders()

    def read_folders(self):
        run = self.session.drive("folders")
        self.folders = {key[len("folder."):]: run.value(key) for _, key, _ in run.events if key.startswith("folder.")}
        self.control_folder = join(parent(self.folders["system"]), "Downloaded Program Files")

    def base_candidates(self):
        """The eleven folders the installer tries for its base folder, in its order."""
        specials = [self.folders[name] for name in ("personal", "appdata", "templates", "common_favorites")]
        return ([join(parent(folder), "Norv") for folder in specials] + [join(folder, "Norv") for folder in specials] +
                [r"d:\Norv", r"c:\Norv", join(self.control_folder, "Norv")])

    def unix(self, path):
        return self.session.unix_path(path)

    def profile(self):
        return parent(parent(self.folders["appdata"]))

    def private_folders(self):
        return [join(self.profile(), private) for _, _, private in MOVABLE_FOLDERS]

    def move_user_folders(self):
        """Moves the documents and templates folders into the prefix, so that an install into them
        (once the candidates before them are blocked) stays inside the prefix."""
        open(self.redirect_marker, "w").close()
        for (value, _, _), folder in zip(MOVABLE_FOLDERS, self.private_folders()):
            os.makedirs(self.unix(folder), exist_ok=True)
            self.session.reg_add(SHELL_FOLDERS_KEY, value, folder, "REG_EXPAND_SZ")
        self.read_folders()
        moved = [self.folders["personal"].lower(), self.folders["templates"].lower()]
        check(moved == [f.lower() for f in self.private_folders()], f"the user's folders are {self.folders}")

    def restore_user_folders(self):
        if not os.path.exists(self.redirect_marker):
            return
        for value, default, _ in MOVABLE_FOLDERS:
            self.session.reg_add(SHELL_FOLDERS_KEY, value, default, "REG_EXPAND_SZ")
        os.remove(self.redirect_marker)
        self.read_folders()

    def inside_prefix(self, path):
        return os.path.realpath(self.unix(path)).startswith(os.path.realpath(self.session.prefix) + os.sep)

    def reset(self):
        """No base folder anywhere, an empty control folder, no registration of the control."""
        self.restore_user_folders()
        for candidate in self.base_candidates() + self.private_folders():
            if candidate.lower().startswith("d:") and not self.session.has_drive("d"):
                continue
            # Folders outside the prefix (in a fresh prefix the documents folder is the Linux
            # home) are never touched.
            if self.inside_prefix(candidate):
                remove(self.unix(candidate))
        control = self.unix(self.control_folder)
        remove(control)
        os.makedirs(control)
        self.session.reg_delete_key(CONTROL_CLSID_KEY)
        remove(self.scratch)
        os.makedirs(self.scratch)

    def listing(self, *folders):
        """For each folder: None when it is missing, else its entries by name."""
        run = self.session.drive(*[f"list {folder}" for folder in folders])
        found, current = {}, None
        for _, key, value in run.events:
            if key == "nofolder":
                found[value.lower()] = None
            elif key == "folder":
                current = found[value.lower()] = {}
            elif key == "entry":
                current[value["name"]] = value
        return [found[folder.lower()] for folder in folders]

    def read(self, path):
        with open(self.unix(path), "rb") as f:
            return f.read()

    def registration(self):
        """The control's class registration: (name, server path, threading model), or None."""
        if not self.session.reg_key_exists(CONTROL_CLSID_KEY):
            return None
        inproc = CONTROL_CLSID_KEY + r"\InprocServer32"
        return (self.session.reg_query(CONTROL_CLSID_KEY), self.session.reg_query(inproc),
                self.session.reg_query(inproc, "ThreadingModel"))


def remove(path):
    if os.path.islink(path) or os.path.isfile(path):
        os.remove(path)
    elif os.path.isdir(path):
        shutil.rmtree(path)


def place_file(path, data=b""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def check_entries(found, expected_names, where):
    check(found is not None, f"{where} is missing")
    names = sorted(found, key=str.lower)
    check([n.lower() for n in names] == sorted(n.lower() for n in expected_names),
          f"{where} holds {names}, expected {sorted(expected_names, key=str.lower)}")
