// What a user does with the mouse, done through the system's input queue rather than by messages to
// the program: clicking a control (a click on a disabled window is dropped there, as a user's
// would be) and activating a window of another program.
#pragma once

#include <windows.h>

#include <string>

// Moves the mouse to the centre of `control` and presses and releases the left button there. FALSE
// (with `reason`) when the point is not inside the control's top-level window as the user sees it
// (another window covers it) or the input cannot be sent.
bool ClickWithMouse(HWND control, std::string& reason);

// A small window of the driver itself, in a corner of the screen, that takes the foreground as
// another program the user clicks would: the program's thread loses its active window.
class ForegroundWindow {
public:
    ForegroundWindow() = default;
    ForegroundWindow(const ForegroundWindow&) = delete;
    ForegroundWindow& operator=(const ForegroundWindow&) = delete;
    ~ForegroundWindow();

    // Makes the window (created the first time) the foreground window; FALSE when it cannot.
    bool Activate();

private:
    HWND m_hwnd = nullptr;
};

// Runs the messages sent or posted to the driver's own windows.
void PumpOwnMessages();
