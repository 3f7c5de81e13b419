"""The base folder's candidates blocked in turn: a file named Norv stands where each earlier
candidate's folder would be, so the install must go to the next one; with all of them blocked, the
work folder cannot be made."""
import installer_messages as text
from case_context import check_message, check_success
from install_checks import check_complete_install, release_regini
from installer_environment import place_file
from wine_session import check

CASES = {}
CANDIDATES = 11


def is_available(t, candidate):
    return not candidate.lower().startswith("d:") or t.session.has_drive("d")


def block(t, candidates):
    """Files named Norv where these candidates' folders would go (a drive that does not exist
    blocks its candidate already)."""
    for candidate in candidates:
        if is_available(t, candidate):
            place_file(t.env.unix(candidate), b"not a folder")


def blocked_case(index):
    def run(t):
        # In a fresh prefix the documents and templates folders are the Linux home: they are moved
        # into the prefix first, and no case writes outside it.
        t.env.move_user_folders()
        candidates = t.env.base_candidates()
        blocked = candidates[:index]
        lowered = {c.lower() for c in blocked}
        base = next(c for c in candidates[index:] if c.lower() not in lowered and is_available(t, c))
        outside = [c for c in blocked + [base] if is_available(t, c) and not t.env.inside_prefix(c)]
        check(not outside, f"candidates outside the prefix: {outside}")
        block(t, blocked)
        check_success(t.install())
        control_extra = ["Norv"] if base.lower().startswith(t.env.control_folder.lower()) else []
        check_complete_install(t.env, t.expected(), base, release_regini(t.expected().version),
                               control_extra=control_extra)
        for candidate in blocked:
            check(not is_available(t, candidate) or open(t.env.unix(candidate), "rb").read() == b"not a folder",
                  f"{candidate} changed")
    CASES[f"base-folder-{index}"] = run


for candidate_index in range(CANDIDATES):
    blocked_case(candidate_index)


def all_blocked(t):
    t.env.move_user_folders()
    candidates = t.env.base_candidates()
    outside = [c for c in candidates if is_available(t, c) and not t.env.inside_prefix(c)]
    check(not outside, f"candidates outside the prefix: {outside}")
    block(t, candidates)
    check_message(t.install(), text.FOLDER_FAILED)
    (control,) = t.env.listing(t.env.control_folder)
    check(list(control) == ["Norv"], f"the control folder holds {control}")


CASES["base-folder-none"] = all_blocked
