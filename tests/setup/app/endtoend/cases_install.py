"""Cases where the install runs through: a first install, the About box, Cancel, a second
version beside the first, the same version again, earlier reg.ini files in each encoding, and
tools and a control planted where the installer must not look."""
import os
import shutil

import installer_messages as text
from case_context import check_exit, check_success
from install_checks import check_complete_install, check_nothing_installed, release_regini
from installer_environment import join, place_file
from wine_session import check, windows_path

CASES = {}
CHINESE_LOCALE = {"LC_ALL": "zh_CN.UTF-8"}


def case(name):
    def register(function):
        CASES[name] = function
        return function
    return register


@case("first-install")
def first_install(t):
    run = t.install()
    t.check_dialog(run, t.expected().version)
    check_success(run)
    check_complete_install(t.env, t.expected(), t.base(), release_regini(t.expected().version))


@case("shipped-first-install")
def shipped_first_install(t):
    run = t.install("ship")
    t.check_dialog(run, t.expected("ship").version)
    check_success(run)
    check_complete_install(t.env, t.expected("ship"), t.base(), release_regini(t.expected("ship").version))


@case("about-box")
def about_box(t):
    run = t.drive(f"start {t.setup_exe()}", "dialog", "about", "about 0x0013", "cancel", "exit")
    check_exit(run)
    check(run.values("about.caption") == [text.ABOUT_CAPTION] * 2, f"About captions {run.values('about.caption')}")
    lines = run.values("about.65535")
    check(len(lines) == 6, f"About boxes with controls {lines}")
    check(lines[0::3] == ["icon", "icon"], f"the About box shows no icon: {lines}")
    check(lines[1::3] == [text.ABOUT_FIRST_LINE] * 2, f"About first lines {lines}")
    check(all(line for line in lines[2::3]), f"the About box's second line is empty: {lines}")
    check(run.values("about.1") == [text.OK_TEXT] * 2, f"About buttons {run.values('about.1')}")
    check_nothing_installed(t.env)


@case("cancel-writes-nothing")
def cancel_writes_nothing(t):
    run = t.drive(f"start {t.setup_exe()}", "dialog", "cancel", "exit")
    check_exit(run)
    t.check_dialog(run, t.expected().version)
    check_nothing_installed(t.env)


@case("second-version-beside")
def second_version_beside(t):
    first, second = t.expected(), t.expected("second-version")
    check_success(t.install())
    run = t.install("second-version")
    t.check_dialog(run, second.version)
    check_success(run)
    check_complete_install(t.env, second, t.base(), release_regini(first.version, second.version),
                           other_versions=[first.version])
    check_complete_install(t.env, first, t.base(), release_regini(first.version, second.version),
                           other_versions=[second.version])


@case("same-version-again")
def same_version_again(t):
    expected = t.expected()
    check_success(t.install())
    # Damage the first install: a changed item, a lost item, a lost control file, a stray reg.ini
    # value of this version.
    items = sorted(expected.items, key=lambda item: len(item.data))
    place_file(t.env.unix(join(t.work(), items[-1].name)), b"changed")
    os.remove(t.env.unix(join(t.work(), items[0].name)))
    os.remove(t.env.unix(join(t.env.control_folder, "qorvan2.inf")))
    check_success(t.install())
    check_complete_install(t.env, expected, t.base(), release_regini(expected.version))


# Earlier reg.ini files: (name, bytes, the text the installer must write back). A file without a
# mark that is not UTF-8 is read in the system's ANSI code page, so these run in a Chinese (PRC)
# locale, whose code page is 936. Sections without
# pairs and lines before the first header go; a pair with an empty value keeps only its key; the
# Release section keeps its name and its place, a new version is appended to it, the same version
# replaced in place.
REGINI_CASES = [
    ("regini-utf8", b"\xef\xbb\xbf" + "[Other]\r\nname=\u503c\r\n\r\n[release]\r\n1.0.1=Marn1\r\n".encode("utf-8"),
     "[Other]\r\nname=\u503c\r\n\r\n[release]\r\n1.0.1=Marn1\r\n1.0.72.1=Marn1,Tiravo\r\n\r\n"),
    ("regini-utf8-no-bom", "[\u8bbe\u7f6e]\r\n\u8def\u5f84=C:\\\u6587\u4ef6\r\n".encode("utf-8"),
     "[\u8bbe\u7f6e]\r\n\u8def\u5f84=C:\\\u6587\u4ef6\r\n\r\n[Release]\r\n1.0.72.1=Marn1,Tiravo\r\n\r\n"),
    ("regini-ansi", "[RELEASE]\r\n1.0.72.1=old\r\n0.9=\u65e7\u7248\r\n[\u8bbe\u7f6e]\r\nke=v\r\n".encode("gbk"),
     "[RELEASE]\r\n1.0.72.1=Marn1,Tiravo\r\n0.9=\u65e7\u7248\r\n\r\n[\u8bbe\u7f6e]\r\nke=v\r\n\r\n"),
    ("regini-utf16", b"\xff\xfe" + "junk\r\n[Empty]\r\n[Keys]\r\nflag\r\n k = v \r\n".encode("utf-16-le"),
     "[Keys]\r\nflag\r\nk=v\r\n\r\n[Release]\r\n1.0.72.1=Marn1,Tiravo\r\n\r\n"),
]


def regini_case(name, earlier, written):
    @case(name)
    def run(t):
        place_file(t.env.unix(join(t.base(), "reg.ini")), earlier)
        check_success(t.install(env=CHINESE_LOCALE))
        check_complete_install(t.env, t.expected(), t.base(), written)


for regini in REGINI_CASES:
    regini_case(*regini)


@case("planted-tools-never-run")
def planted_tools_never_run(t):
    """Tools and a control of the package's names beside setup.exe (its current folder too) and on
    PATH: the installer runs and loads only the ones it wrote into the work folder."""
    scratch = t.config["scratch"]
    beside, on_path = os.path.join(scratch, "beside"), os.path.join(scratch, "onpath")
    for folder in (beside, on_path):
        os.makedirs(folder)
        for tool in ("CabArc.exe", "lzma.exe"):
            shutil.copy(t.config["standin_tool"], os.path.join(folder, tool))
        shutil.copy(t.config["standin_control"], os.path.join(folder, "qorvan2.ocx"))
    shutil.copy(t.config["setups"]["shipped"]["exe"], os.path.join(beside, "setup.exe"))
    run = t.install(exe=windows_path(os.path.join(beside, "setup.exe")), before=[f"path {windows_path(on_path)}"])
    check_success(run)
    ran = [name for folder in (beside, on_path) for name in os.listdir(folder) if name.endswith(".ran")]
    check(not ran, f"planted programs ran: {ran}")
    check_complete_install(t.env, t.expected(), t.base(), release_regini(t.expected().version))
