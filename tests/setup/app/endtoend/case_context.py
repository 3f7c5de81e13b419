"""What every case works with: the Wine session, the environment reset to a clean state, the
setup.exe variants with the packages they carry, and the usual ways of driving the installer."""
import installer_messages as text
from expected_install import ExpectedInstall
from installer_environment import InstallerEnvironment, join
from wine_session import WineSession, check, windows_path


class CaseContext:
    def __init__(self, config):
        self.config = config
        self.session = WineSession(config)
        self.env = InstallerEnvironment(self.session, config["scratch"])
        self.env.reset()
        self._expected = {}

    def setup_exe(self, name="shipped"):
        return windows_path(self.config["setups"][name]["exe"])

    def expected(self, name="shipped"):
        if name not in self._expected:
            self._expected[name] = ExpectedInstall(self.config["setups"][name]["package"])
        return self._expected[name]

    def base(self):
        """The base folder on a profile where the first candidate is free."""
        return self.env.base_candidates()[0]

    def work(self, name="shipped"):
        return join(self.base(), self.expected(name).version)

    def drive(self, *commands, **options):
        return self.session.drive(*commands, **options)

    def install(self, name="shipped", exe=None, before=(), env=None):
        """Starts setup.exe, presses OK on its dialog and answers its one message box."""
        run = self.drive(*before, f"start {exe or self.setup_exe(name)}", "dialog", "ok", "msgbox", "exit", env=env)
        check_exit(run)
        return run

    def check_dialog(self, run, version):
        title, product = text.stored_captions(self.config["source"])
        shown = (run.value("dialog.caption"), run.value("dialog.1001"), run.value("dialog.1000"),
                 run.value("dialog.1"), run.value("dialog.2"))
        want = ("setup", title, f"{product} {version}{text.VERSION_SUFFIX}", text.OK_TEXT, text.CANCEL_TEXT)
        check(shown == want, f"the dialog shows {shown}, expected {want}")


def check_exit(run, code="0"):
    check(run.value("exit") == code, f"exit code {run.value('exit')}, expected {code}")


def message_style(run):
    return int(run.value("msgbox.style").split()[0], 16)


def check_message(run, message, style=text.MB_OK, caption="setup", owned=True):
    """The run showed exactly one message box: this text, caption and style. An owned box belongs
    to the main dialog (or a popup of it), which takes no input while the box is up; a box shown
    before any dialog exists belongs to none."""
    shown = (run.value("msgbox"), run.value("msgbox.caption"), message_style(run))
    check(shown == (message, caption, style), f"message box {shown!r}, expected {(message, caption, style)!r}")
    check_box_owner(run, owned)


def check_box_owner(run, owned=True):
    for owner, dialog in zip(run.values("msgbox.owner"), run.values("msgbox.dialog")):
        if owned:
            check(owner in ("dialog", "popup") and dialog == "disabled",
                  f"the message box's owner is {owner} and the dialog is {dialog} under it\n{run.output}")
        else:
            check((owner, dialog) == ("none", "none"), f"a box before any dialog: owner {owner}, dialog {dialog}")


def check_success(run):
    check_message(run, text.SUCCESS, text.MB_ICONINFORMATION)
