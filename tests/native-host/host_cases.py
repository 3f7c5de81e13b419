"""The cases: each drives the host as a browser would and checks its answers, its exit, its log,
what the substitute token module was asked and what the user saw."""
import json
import struct
import time

from host_session import CHROMIUM_CALLER, FIREFOX_CALLER, CaseFailure, check, frame

ALLOWED = "https://bank.example"
LOOPBACK = "http://127.0.0.1"
ONE_TOKEN = "4b42323032362d303030312020202020/32768/65536"
CONSENT_TEXT = ("\u7f51\u9875 {origin} \u8bf7\u6c42\u521d\u59cb\u5316\u5e8f\u5217\u53f7\u4e3a {serial} \u7684 USB "
                "\u4ee4\u724c\u3002\n\n\u521d\u59cb\u5316\u4f1a\u6e05\u9664\u4ee4\u724c\u4e2d\u7684\u5168\u90e8\u6570"
                "\u636e\uff0c\u4e14\u65e0\u6cd5\u6062\u590d\u3002\n\n\u786e\u5b9a\u8981\u521d\u59cb\u5316\u8fd9\u4e2a"
                "\u4ee4\u724c\u5417\uff1f")
CONSENT_CAPTION = "KeyBridge \u4ee4\u724c\u521d\u59cb\u5316\u786e\u8ba4"
MB_OKCANCEL, MB_ICONWARNING, MB_DEFBUTTON2, MB_SETFOREGROUND, MB_TOPMOST = 0x1, 0x30, 0x100, 0x10000, 0x40000


def request(rid, method, origin=ALLOWED, **extra):
    return {"id": rid, "method": method, "origin": origin, **extra}


def expect_result(answer, rid, value):
    check(answer == {"id": rid, "result": value}, f"expected result {value!r} for id {rid!r}, got {answer!r}")


def expect_error(answer, rid, code):
    check(set(answer) == {"id", "error"} and answer["id"] == rid and answer["error"].get("code") == code
          and isinstance(answer["error"].get("message"), str) and answer["error"]["message"],
          f"expected error {code} for id {rid!r}, got {answer!r}")


def aux_init_calls(host):
    return [call for call in host.token_calls() if call.startswith("AuxInitToken")]


def finish(host, expected_code=0):
    host.close_input()
    code = host.wait()
    check(code == expected_code, f"exit code {code}, expected {expected_code}; log:\n{host.log()}")


# Every token outcome: the host's answer for each method equals the plug-in's in the browser
# stand-in over the same module and scenario. (name, module folder, scenario, consent box expected)
TOKEN_SCENARIOS = [
    ("one-token", "full", "tokens=" + ONE_TOKEN, True),
    ("no-token", "full", "tokens=;", False),
    ("two-tokens", "full", "tokens=" + ONE_TOKEN + ",4b42323032362d303030322020202020/1/2", False),
    ("serial-eight-and-blanks", "full", "tokens=3132333435363738" + "20" * 8 + "/1/2", True),
    ("serial-sixteen", "full", "tokens=" + "41" * 15 + "5a/1/2", True),
    ("serial-all-blanks", "full", "tokens=" + "20" * 16 + "/1/2", True),
    ("serial-ends-in-nul", "full", "tokens=414243" + "00" * 13 + "/1/2", True),
    ("serial-not-utf8", "full", "tokens=41ff42" + "20" * 13 + "/1/2", True),
    ("slot-list-fails", "full", "tokens=" + ONE_TOKEN + ";C_GetSlotList=0x30", False),
    ("token-info-fails", "full", "tokens=" + ONE_TOKEN + ";C_GetTokenInfo=0x32", False),
    ("init-fails", "full", "tokens=" + ONE_TOKEN + ";AuxInitToken=6", True),
    ("init-fails-top-bit", "full", "tokens=" + ONE_TOKEN + ";AuxInitToken=0x80000001", True),
    ("initialize-refused", "full", "tokens=" + ONE_TOKEN + ";C_Initialize=5", False),
    ("already-initialized", "full", "tokens=" + ONE_TOKEN + ";C_Initialize=0x191", True),
    ("module-absent", "absent", "", False),
    ("module-incomplete", "incomplete", "", False),
]


def page_value(plugin_value):
    """What a page receives from the plug-in's value: texts as UTF-8, bad bytes as U+FFFD."""
    return plugin_value.decode("utf-8", "replace") if isinstance(plugin_value, bytes) else plugin_value


def token_scenario_case(module, scenario, consent_expected):
    def case(bench):
        bench.set_allow_list([ALLOWED])
        bench.set_version("V 3.2.1.0")
        expected = {m: page_value(v) for m, v in bench.plugin_answers(module, scenario).items()}
        host = bench.start(module=module, scenario=scenario)
        for rid, method in enumerate(["zqGetCount", "zqGetSN", "GetVersion"]):
            expect_result(host.call(request(rid, method)), rid, expected[method])
        if consent_expected:
            clicked = bench.clicker_async("ok")
            answer = host.call(request("init", "zqInitToken"))
            seen = clicked()
            check(seen["box.text"] == CONSENT_TEXT.format(origin=ALLOWED, serial=expected["zqGetSN"]),
                  f"consent text {seen['box.text']!r}")
        else:
            # Without a single token there is nothing to ask about: the answer comes at once.
            answer = host.call(request("init", "zqInitToken"), timeout=2.5)
        expect_result(answer, "init", expected["zqInitToken"])
        finish(host)
        calls = aux_init_calls(host)
        check(len(calls) == (1 if consent_expected else 0), f"AuxInitToken calls: {calls}")
        if calls:
            check(" label=OMRA so=Lumvex user=907158 " in calls[0], f"init record {calls[0]}")
    return case


def protocol_errors(bench):
    bench.set_allow_list([ALLOWED])
    host = bench.start()
    nested_member = (b'{"id":7,"method":"zqGetCount","origin":"' + ALLOWED.encode() + b'","x":' + b"[" * 100
                     + b"]" * 100 + b"}")
    cases = [
        (b"", "bad_json", None),
        (b"hello", "bad_json", None),
        (b'{"id":1,"method":"zqGetCount"', "bad_json", None),
        (b'{"id":1,"method":"zqGetCount","origin":"https://bank.example\xff"}', "bad_json", None),
        (b'{"id":1,"method":"zqGetCount","origin":"\xc0\xaf"}', "bad_json", None),        # overlong
        (b'{"id":1,"method":"zqGetCount","origin":"\xed\xa0\x80"}', "bad_json", None),    # a surrogate
        (b'{"id":1,"method":"zqGetCount","origin":"\\ud800"}', "bad_json", None),         # a lone escape
        (b"[" * 32000 + b"]" * 32000, "bad_json", None),
        (b"[" * 65536, "bad_json", None),
        (nested_member, "bad_json", None),
        (b'[{"id":1,"method":"zqGetCount","origin":"https://bank.example"}]', "bad_json", None),
        (b'"zqGetCount"', "bad_json", None),
        (b'{"id":1,"method":"zqGetCount","origin":"https://evil.example","origin":"https://bank.example"}',
         "bad_json", None),
        (b'{"method":"zqGetCount","origin":"https://bank.example"}', "bad_request", None),
        (b'{"id":1.5,"method":"zqGetCount","origin":"https://bank.example"}', "bad_request", None),
        (b'{"id":true,"method":"zqGetCount","origin":"https://bank.example"}', "bad_request", None),
        (b'{"id":null,"method":"zqGetCount","origin":"https://bank.example"}', "bad_request", None),
        (b'{"id":[1],"method":"zqGetCount","origin":"https://bank.example"}', "bad_request", None),
        (b'{"id":2,"origin":"https://bank.example"}', "unknown_method", 2),
        (b'{"id":3,"method":"zqgetcount","origin":"https://bank.example"}', "unknown_method", 3),
        (b'{"id":4,"method":5,"origin":"https://bank.example"}', "unknown_method", 4),
        (b'{"id":5,"method":"toString","origin":"https://bank.example"}', "unknown_method", 5),
        (b'{"id":6,"method":"zqGetSN"}', "bad_request", 6),
        (b'{"id":"s","method":"zqGetSN","origin":null}', "bad_request", "s"),
        (b'{"id":8,"method":"zqGetSN","origin":"https://evil.example"}', "origin_not_allowed", 8),
    ]
    for body, code, rid in cases:
        host.send(body)
        answer = host.answer()
        try:
            expect_error(answer, rid, code)
        except CaseFailure as failure:
            raise CaseFailure(f"for {body[:80]!r}: {failure}")
    # Still serving after all of them.
    expect_result(host.call(request(9, "zqGetCount")), 9, 1)
    finish(host)
    check(not aux_init_calls(host), "the token was initialised")


def padded(rid, method, size):
    """A request of exactly `size` bytes (blanks before the closing brace)."""
    body = json.dumps(request(rid, method), separators=(",", ":")).encode()
    check(len(body) <= size, "request too long to pad")
    return body[:-1] + b" " * (size - len(body)) + b"}"


def request_too_large(bench):
    bench.set_allow_list([ALLOWED])
    host = bench.start()
    host.send(padded(1, "zqGetCount", 65536))
    expect_result(host.answer(), 1, 1)
    host.send(padded(2, "zqGetCount", 65537))
    expect_error(host.answer(), None, "request_too_large")
    # 48 MiB: skipped in small pieces, never held.
    big = 48 * 1024 * 1024
    host.write(struct.pack("<I", big))
    piece = b" " * (1024 * 1024)
    for _ in range(big // len(piece)):
        host.write(piece)
    expect_error(host.answer(), None, "request_too_large")
    expect_result(host.call(request(3, "zqGetCount")), 3, 1)
    finish(host)
    peak = host.peak_working_set_kib()
    check(peak < 24 * 1024, f"the host's peak working set reached {peak} KiB for a skipped 48 MiB frame")


def awkward_lengths(bench):
    """Lengths whose bytes are 0x1A, 0x0D and 0x0A, both ways, survive (binary stdin and stdout)."""
    bench.set_allow_list([ALLOWED])
    host = bench.start()
    for size in (0x1A1A, 0x0D0D, 0x0A1A, 0x1A0D):
        host.send(padded(size, "zqGetCount", size))
        expect_result(host.answer(), size, 1)
    for low in (0x1A, 0x0D, 0x0A):
        # {"id":"<n x's>","result":1} is 20 + n bytes; pick n so the answer's length ends in `low`.
        n = (low - 20) % 256 + 256
        rid = "x" * n
        expect_result(host.call(request(rid, "zqGetCount")), rid, 1)
        length = struct.unpack("<I", host.raw_answers[-1][:4])[0]
        check(length & 0xFF == low, f"answer length {length:#x}, meant to end in {low:#x}")
    finish(host)


def ids_echoed(bench):
    bench.set_allow_list([ALLOWED])
    host = bench.start()
    ids = [0, -1, 2 ** 31, 2 ** 63 - 1, 2 ** 64 - 1, -(2 ** 63), "", "a\u0000b", "\u4ee4\u724c \U0001f511",
           "quote\" back\\slash", "\x01" * 10000]
    for rid in ids:
        expect_result(host.call(request(rid, "zqGetCount")), rid, 1)
    # The longest id a request can carry still gives an answer far below 1 MiB.
    rid = "\x01" * ((65536 - 60) // 6)
    answer = host.call(request(rid, "zqGetCount"))
    expect_result(answer, rid, 1)
    check(len(host.raw_answers[-1]) < 70000, f"answer of {len(host.raw_answers[-1])} bytes")
    finish(host)


def origins(bench):
    host = bench.start()
    steps = [  # (allow-list or None for none, origin asked for, served)
        (None, ALLOWED, False),
        ([], ALLOWED, False),
        ([ALLOWED], ALLOWED, True),
        ([ALLOWED], "https://evil.example", False),
        ([ALLOWED], "https://bank.example:8443", False),
        ([ALLOWED], "http://bank.example", False),
        ([ALLOWED], "https://sub.bank.example", False),
        ([ALLOWED], "null", False),
        ([ALLOWED], "", False),
        ([ALLOWED], "http://127.0.0.1:8080", False),
        ([ALLOWED, LOOPBACK], "http://127.0.0.1:8080", True),
        ([ALLOWED, LOOPBACK], "http://localhost:8080", False),
        (["http://localhost"], "http://localhost:9999", True),
        (["https://other.example"], ALLOWED, False),
    ]
    for number, (listed, origin, served) in enumerate(steps):
        # The list is read for every request: each change counts at once, in the same host.
        bench.set_allow_list(listed)
        answer = host.call(request(number, "zqGetCount", origin))
        if served:
            expect_result(answer, number, 1)
        else:
            expect_error(answer, number, "origin_not_allowed")
    finish(host)


def forged_origin(bench):
    """Only the origin member counts; whatever else a message carries is not read."""
    bench.set_allow_list([ALLOWED])
    host = bench.start()
    forged = request(1, "zqGetSN", "https://evil.example", pageOrigin=ALLOWED, params={"origin": ALLOWED},
                     sender={"origin": ALLOWED, "url": ALLOWED + "/"})
    expect_error(host.call(forged), 1, "origin_not_allowed")
    with_noise = request(2, "zqGetSN", ALLOWED, pageOrigin="https://evil.example", params={"origin": "x"})
    expect_result(host.call(with_noise), 2, "KB2026-0001")
    finish(host)


def consent_box(bench, action):
    bench.set_allow_list([ALLOWED])
    host = bench.start(scenario="tokens=" + ONE_TOKEN)
    clicked = bench.clicker_async(action)
    answer = host.call(request(1, "zqInitToken"))
    seen = clicked()
    check(seen["box.caption"] == CONSENT_CAPTION, f"caption {seen['box.caption']!r}")
    check(seen["box.text"] == CONSENT_TEXT.format(origin=ALLOWED, serial="KB2026-0001"), f"text {seen['box.text']!r}")
    style = int(seen["box.style"].split()[0], 16)
    for flag, name in [(MB_OKCANCEL, "OK and Cancel"), (MB_ICONWARNING, "a warning icon"),
                       (MB_DEFBUTTON2, "Cancel as default"), (MB_TOPMOST, "topmost"),
                       (MB_SETFOREGROUND, "brought to the foreground")]:
        check(style & flag == flag, f"the box lacks {name}: {seen['box.style']}")
    check(seen.get("box.default") == "2" and seen["box.focus"] == "2",
          f"default button {seen.get('box.default')}, focus on {seen['box.focus']}, expected Cancel (2)")
    check(int(seen["box.owner"], 16) == 0, "the box has an owner window")
    return host, answer


def consent_accepted(bench):
    host, answer = consent_box(bench, "ok")
    expect_result(answer, 1, 0)
    finish(host)
    calls = aux_init_calls(host)
    check(len(calls) == 1 and "slot=11 label=OMRA so=Lumvex user=907158" in calls[0], f"AuxInitToken: {calls}")


def consent_refused(bench):
    host, answer = consent_box(bench, "cancel")
    expect_error(answer, 1, "consent_refused")
    expect_result(host.call(request(2, "zqGetCount")), 2, 1)
    finish(host)
    check(not aux_init_calls(host), f"the token was initialised: {host.token_calls()}")


def consent_enter_refuses(bench):
    """Enter, as a user hurrying past the box would press it, answers Cancel."""
    host, answer = consent_box(bench, "enter")
    expect_error(answer, 1, "consent_refused")
    finish(host)
    check(not aux_init_calls(host), f"the token was initialised: {host.token_calls()}")


def consent_timeout(bench):
    """A test build whose box gives up after 3 s (the shipped one's 60 s: see shipped-consent-waits)."""
    bench.set_allow_list([ALLOWED])
    host = bench.start(exe=bench.config["quick_consent_host"])
    seen = bench.clicker_async("read")
    started = time.monotonic()
    host.send(request(1, "zqInitToken"))
    check(seen()["box.caption"] == CONSENT_CAPTION, "no consent box")
    expect_error(host.answer(), 1, "consent_timeout")
    waited = time.monotonic() - started
    check(2.5 < waited < 15, f"the timeout came after {waited:.1f} s")
    bench.clicker("gone", seconds=2)
    expect_result(host.call(request(2, "zqGetCount")), 2, 1)
    finish(host)
    check(not aux_init_calls(host), f"the token was initialised: {host.token_calls()}")


def shipped_consent_waits(bench):
    """The host as shipped answers the reading methods, and keeps the consent box up longer than
    the quick test build's 3 s."""
    bench.set_allow_list([ALLOWED])
    bench.set_version("V 3.2.1.0")
    host = bench.start(exe=bench.config["shipped_host"])
    for rid, method, value in [(1, "zqGetCount", 1), (2, "zqGetSN", "KB2026-0001"), (3, "GetVersion", "3.2.1.0")]:
        expect_result(host.call(request(rid, method)), rid, value)
    host.send(request(4, "zqInitToken"))
    bench.clicker("read")
    host.no_answer_for(5)
    bench.clicker("read", seconds=1)
    bench.clicker("cancel")
    expect_error(host.answer(), 4, "consent_refused")
    finish(host)


def consent_caller_leaves(bench):
    """EOF while the box is up: the box closes, nothing is answered or done, the host ends."""
    bench.set_allow_list([ALLOWED])
    host = bench.start()
    host.send(request(1, "zqInitToken"))
    bench.clicker("read")
    host.close_input()
    bench.clicker("gone", seconds=2)
    code = host.wait(5)
    check(code == 0, f"exit code {code}")
    check(not host.raw_answers, f"answers after the caller left: {host.raw_answers}")
    check(not aux_init_calls(host), f"the token was initialised: {host.token_calls()}")


def queued_behind_consent(bench):
    """One request at a time: what arrives while the box is up waits, then is answered in order."""
    bench.set_allow_list([ALLOWED])
    bench.set_version("V 3.2.1.0")
    host = bench.start()
    host.send(request(1, "zqInitToken"))
    bench.clicker("read")
    host.send(request(2, "zqGetCount"), request(3, "GetVersion"), b"not json", request(4, "zqGetSN"))
    host.no_answer_for(1.5)
    bench.clicker("ok")
    expect_result(host.answer(), 1, 0)
    expect_result(host.answer(), 2, 1)
    expect_result(host.answer(), 3, "3.2.1.0")
    expect_error(host.answer(), None, "bad_json")
    expect_result(host.answer(), 4, "KB2026-0001")
    finish(host)
    check(len(aux_init_calls(host)) == 1, f"AuxInitToken: {host.token_calls()}")


def end_of_input(bench):
    bench.set_allow_list([ALLOWED])
    # (what is written before stdin closes, exit code)
    steps = [
        (b"", 0),
        (frame(request(1, "zqGetCount")), 0),
        (b"\x10\x00", 1),
        (struct.pack("<I", 40) + b'{"id":1,', 1),
        (struct.pack("<I", 0x7FFFFFFF) + b" " * 1000, 1),
        (frame(request(1, "zqGetCount")) + b"\x05", 1),
    ]
    for data, expected in steps:
        host = bench.start()
        host.write(data)
        if data.startswith(frame(request(1, "zqGetCount"))):
            expect_result(host.answer(), 1, 1)
        host.close_input()
        code = host.wait(10)
        check(code == expected, f"after {data[:20]!r}...: exit code {code}, expected {expected}; log:\n{host.log()}")


def callers(bench):
    bench.set_allow_list([ALLOWED])
    steps = [  # (command line, served)
        ([CHROMIUM_CALLER], True),
        ([CHROMIUM_CALLER, "--parent-window=0"], True),
        ([CHROMIUM_CALLER, "--parent-window=132456"], True),
        (["C:\\hosts\\keybridge.host.firefox.json", FIREFOX_CALLER], True),
        (["/home/user/.mozilla/native-messaging-hosts/keybridge.host.json", FIREFOX_CALLER], True),
        ([], False),
        (["chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/"], False),
        (["chrome-extension://fcooaifacoankchekdeibpfjaimeahoi"], False),
        (["chrome-extension://FCOOAIFACOANKCHEKDEIBPFJAIMEAHOI/"], False),
        (["chrome-extension://fcooaifacoankchekdeibpfjaimeahoi/x"], False),
        (["chrome-extension://evil/", FIREFOX_CALLER], False),
        (["C:\\m.json", "other@example.org"], False),
        (["C:\\m.json", "KEYBRIDGE@keybridge.local"], False),
        ([FIREFOX_CALLER], False),
    ]
    for args, served in steps:
        host = bench.start(args=args)
        host.send(request(1, "zqGetCount"))
        if served:
            expect_result(host.answer(), 1, 1)
            host.close_input()
            check(host.wait() == 0, f"{args}: bad exit")
            continue
        code = host.wait(10)
        check(code == 3, f"{args}: exit code {code}, expected 3")
        check(not host.raw_answers, f"{args}: answered a refused caller")
        check("refused" in host.log(), f"{args}: nothing on stderr: {host.log()!r}")


def log_on_stderr(bench):
    bench.set_allow_list([ALLOWED])
    bench.set_version("V 9.8.7")
    host = bench.start()
    expect_result(host.call(request(1, "GetVersion")), 1, "9.8.7")
    finish(host)
    check("keybridge-host: GetVersion for https://bank.example: answered" in host.log(), f"log: {host.log()!r}")


CASES = {
    "protocol-errors": protocol_errors,
    "request-too-large": request_too_large,
    "awkward-lengths": awkward_lengths,
    "ids-echoed": ids_echoed,
    "origins": origins,
    "forged-origin": forged_origin,
    "consent-accepted": consent_accepted,
    "consent-refused": consent_refused,
    "consent-enter-refuses": consent_enter_refuses,
    "consent-timeout": consent_timeout,
    "shipped-consent-waits": shipped_consent_waits,
    "consent-caller-leaves": consent_caller_leaves,
    "queued-behind-consent": queued_behind_consent,
    "end-of-input": end_of_input,
    "callers": callers,
    "log-on-stderr": log_on_stderr,
}
for _name, _module, _scenario, _consent in TOKEN_SCENARIOS:
    CASES["token-" + _name] = token_scenario_case(_module, _scenario, _consent)
