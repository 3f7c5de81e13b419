// ui-driver: drives a dialog program from outside, as a user would, and prints what it shows.
//   ui-driver COMMAND...
// Each argument is one command: a name, then optionally a blank and the rest as its argument.
//   start PROGRAM     start PROGRAM (a Windows path) with its own folder as the current folder
//   timeout SECONDS   time limit of every later wait (default 30)
//   dialog            wait for the main dialog (controls 1000 and 1001; every wait prints
//                     "seen.dialog" when it first sees it); print its caption, its frame on
//                     the screen (left top right bottom) and the texts of 1001, 1000, OK, Cancel
//   about [COMMAND]   send the system command (default 0x0010) to the main dialog, wait for the
//                     About box, print its caption and controls, close it with its OK button
//   ok | cancel [command]
//                     press the main dialog's OK or Cancel button (with command: send the dialog
//                     the button's command instead, which leaves the dialog inactive)
//   click ok|cancel   click the main dialog's button with the mouse, through the system's input
//                     (dropped there while the dialog is disabled); fails if a window covers it
//   deactivate        make a window of the driver the foreground window, as when the user clicks
//                     another program, and wait until the dialog's thread has no active window
//   msgbox [open]     wait for a message box, print its text, caption, style flags, its owner
//                     (msgbox.owner: dialog, popup of the dialog, other, none) and whether the
//                     main dialog is enabled meanwhile (msgbox.dialog: enabled, disabled, none),
//                     press OK (with open: leave it open until "answer")
//   answer            press OK on the message box left open
//   exit              wait for the program to end and print its exit code
//   hold PATH         open PATH (created if missing) without sharing until the driver ends
//   path FOLDER       put FOLDER in front of PATH for the program started later
//   watch PATH        report when PATH appears or vanishes, during every later wait
//   watchkey KEY      the same for a registry key (HKCR\..., HKCU\..., HKLM\...)
//   folders           print the well-known folders (documents, application data, templates,
//                     common favorites, system)
//   list FOLDER       print FOLDER and each of its entries with attributes, size and times
//   clock             start the clock: every later line begins with the seconds since then
//   sleep MS          wait MS milliseconds (watching)
//   memory            print the program's peak working set and peak private bytes seen
//   copies HEX        print how many copies of the bytes HEX the program's memory holds:
//                     {"private": N, "image": N, "mapped": N}
// Output: one line per event, "KEY VALUE", texts as JSON strings in UTF-8. A message box or the
// program's end where something else was awaited, a timeout, or a program still running at the
// end fails the script: the driver prints "fail REASON", kills the program and exits with 1
// (2 for an unknown command).
#include "Script.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    Script script;
    for (int i = 1; i < argc; ++i) {
        bool usage = false;
        if (!script.Run(argv[i], usage)) {
            script.Abort();
            return usage ? 2 : 1;
        }
    }
    return script.Finish() ? 0 : 1;
}
