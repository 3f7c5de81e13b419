#include "ConsentDialog.h"

#include "WideUtf8.h"

const wchar_t kConsentCaption[] = L"KeyBridge \u4ee4\u724c\u521d\u59cb\u5316\u786e\u8ba4";

namespace {

const wchar_t kTextBeforeOrigin[] = L"\u7f51\u9875 ";
const wchar_t kTextBeforeSerial[] = L" \u8bf7\u6c42\u521d\u59cb\u5316\u5e8f\u5217\u53f7\u4e3a ";
const wchar_t kTextAfterSerial[] =
    L" \u7684 USB \u4ee4\u724c\u3002\n\n"
    L"\u521d\u59cb\u5316\u4f1a\u6e05\u9664\u4ee4\u724c\u4e2d\u7684\u5168\u90e8\u6570\u636e"
    L"\uff0c\u4e14\u65e0\u6cd5\u6062\u590d\u3002\n\n"
    L"\u786e\u5b9a\u8981\u521d\u59cb\u5316\u8fd9\u4e2a\u4ee4\u724c\u5417\uff1f";
const UINT kStyle = MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TOPMOST | MB_SETFOREGROUND;
const UINT kPollMs = 100;
const UINT_PTR kTimerId = 1;

// The one box on screen; the hook and the timer find their state here (one worker asks at a time).
struct PendingConsent {
    DWORD startTick;
    DWORD timeoutMs;
    HANDLE endEvent;
    HHOOK hook;
    HWND box;
    Consent closedAs; // why the host closed the box itself
};

PendingConsent* g_pending = nullptr;

void CALLBACK CheckPending(HWND box, UINT, UINT_PTR, DWORD)
{
    if (WaitForSingleObject(g_pending->endEvent, 0) == WAIT_OBJECT_0)
        g_pending->closedAs = Consent::Abandoned;
    else if (GetTickCount() - g_pending->startTick >= g_pending->timeoutMs)
        g_pending->closedAs = Consent::TimedOut;
    else
        return;
    KillTimer(box, kTimerId);
    EndDialog(box, IDCANCEL);
}

// Catches the box as it is first activated and starts the timer that watches the clock and the input.
LRESULT CALLBACK WatchForBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && !g_pending->box) {
        g_pending->box = reinterpret_cast<HWND>(wParam);
        SetTimer(g_pending->box, kTimerId, kPollMs, CheckPending);
    }
    return CallNextHookEx(g_pending->hook, code, wParam, lParam);
}

} // namespace

std::wstring ConsentText(const std::string& origin, const std::string& serial)
{
    // The texts as the page would see them: what is not UTF-8 shows as U+FFFD.
    return kTextBeforeOrigin + WideForDisplay(origin) + kTextBeforeSerial + WideForDisplay(serial) + kTextAfterSerial;
}

Consent AskConsent(const std::string& origin, const std::string& serial, DWORD timeoutMs, HANDLE endEvent)
{
    PendingConsent pending = {GetTickCount(), timeoutMs, endEvent, nullptr, nullptr, Consent::Refused};
    g_pending = &pending;
    pending.hook = SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, GetCurrentThreadId());
    int answer = pending.hook ? MessageBoxW(nullptr, ConsentText(origin, serial).c_str(), kConsentCaption, kStyle) : 0;
    if (pending.hook)
        UnhookWindowsHookEx(pending.hook);
    g_pending = nullptr;
    if (answer == IDOK)
        return Consent::Accepted;
    return pending.closedAs;
}
