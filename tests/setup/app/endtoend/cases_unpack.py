"""Step 3 when an archive gives no zip of its own: an LZMA tool that makes no zip file, one that
makes a file that is no zip archive, and a zip an earlier run left that cannot be deleted. The
install stops at that archive with its message; nothing is taken for installed that was not."""
import io
import os
import zipfile

import installer_messages as text
from case_context import check_message
from cases_failures import marker_lines, package_files
from install_checks import check_control_installed, check_files
from installer_environment import check_entries, join, place_file
from wine_session import check

CASES = {}
# What the garbage-writing LZMA stand-in writes into its output file (StandinTool.cpp).
GARBAGE = "This is not a zip archive.\r\n".encode("utf-16-le")


def case(name):
    def register(function):
        CASES[name] = function
        return function
    return register


def stale_zip():
    """A zip archive an earlier run could have left in the work folder, with an item of its own."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        archive.writestr("stale.txt", "from an earlier archive\r\n")
    return out.getvalue()


def check_stopped_at_first_archive(t, setup, files):
    """Step 3 stopped at Marn1.bin: the control is installed, the later archives and the tool stay
    in the work folder beside `files`, no item is extracted and reg.ini is not written."""
    expected = t.expected(setup)
    work = t.work(setup)
    base_found, work_found = t.env.listing(t.base(), work)
    check_entries(base_found, [expected.version, "Temp"], t.base())
    check_files(t.env, work, work_found, {**package_files(expected, "Tiravo.bin", "Pirvona.bin", "lzma.exe"), **files})
    check_control_installed(t.env, expected)


def tool_marker(t, work):
    """The stand-in's marker, once it shows that the tool ran for Marn1.bin only."""
    marker = join(work, "lzma.exe.ran")
    lines = marker_lines(t, marker)
    check(lines == ["lzma d Marn1.bin abc.zip"], f"the LZMA tool ran as {lines}")
    return t.env.read(marker)


@case("failing-lzma")
def failing_lzma(t):
    """A tool that makes no zip file: Marn1.bin fails to unpack. The zip an earlier run left in the
    work folder is deleted before the tool runs, not taken for Marn1's."""
    work = t.work("failing-lzma")
    place_file(t.env.unix(join(work, "abc.zip")), stale_zip())
    check_message(t.install("failing-lzma"), join(work, "Marn1.bin") + text.UNPACK_FAILED)
    marker = tool_marker(t, work)
    check_stopped_at_first_archive(t, "failing-lzma", {"lzma.exe.ran": marker})


@case("garbage-lzma")
def garbage_lzma(t):
    """A tool that makes a file that is no zip archive: Marn1.bin fails to unpack; the file stays
    as the tool left it."""
    work = t.work("garbage-lzma")
    check_message(t.install("garbage-lzma"), join(work, "Marn1.bin") + text.UNPACK_FAILED)
    marker = tool_marker(t, work)
    check_stopped_at_first_archive(t, "garbage-lzma", {"lzma.exe.ran": marker, "abc.zip": GARBAGE})


@case("locked-stale-zip")
def locked_stale_zip(t):
    """A zip an earlier run left, held open by another program: it cannot be deleted, so the tool
    does not run and step 3 stops naming the zip."""
    os.makedirs(t.env.unix(t.work()))
    held = join(t.work(), "abc.zip")
    check_message(t.install(before=[f"hold {held}"]), held + text.WRITE_FAILED)
    expected = t.expected()
    check_stopped_at_first_archive(t, "shipped", {"Marn1.bin": expected.entries["Marn1.bin"], "abc.zip": b""})
