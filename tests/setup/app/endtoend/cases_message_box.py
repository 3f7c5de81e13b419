"""The installer's message box belongs to its dialog, which takes no input while the box is up:
the user who clicks OK on the dialog behind the box starts nothing. Once with the dialog still the
active window when the box comes, once after the user clicked another program (the installer's
thread then has no active window)."""
import installer_messages as text
from case_context import check_exit, check_message
from install_checks import check_complete_install, release_regini
from installer_environment import join
from wine_session import check

CASES = {}


def case(name):
    def register(function):
        CASES[name] = function
        return function
    return register


def box_case(name, press):
    @case(name)
    def run(t):
        marker = join(t.work(), "Marn1.bin")
        shown = t.drive(f"watch {marker}", f"start {t.setup_exe()}", "dialog", *press, "msgbox open", "click ok",
                        "sleep 1500", "answer", "exit")
        check_exit(shown)
        check_message(shown, text.SUCCESS, text.MB_ICONINFORMATION)
        # Step 1 wrote Marn1.bin and step 3 removed it, both before the box; a click that reached
        # OK behind the box would have started a second install, which writes it again.
        seen = [(key, value) for _, key, value in shown.events if key in ("appear", "vanish", "msgbox", "click")]
        want = [("appear", marker), ("vanish", marker), ("msgbox", text.SUCCESS), ("click", "ok")]
        check(seen == want, f"events {seen}, expected {want}\n{shown.output}")
        check_complete_install(t.env, t.expected(), t.base(), release_regini(t.expected().version))


box_case("box-owned-by-active-dialog", ["ok"])
box_case("box-owned-by-inactive-dialog", ["deactivate", "ok command"])
