// Identifiers that the afx layer gives a meaning to, for programs and their resource scripts (this
// header holds nothing but definitions, so windres can read it).
#pragma once

// A control whose id nobody asks for (labels, icons).
#define IDC_STATIC (-1)

// The standard help command, routed to CWinApp::OnHelp by an application that wants help.
#define ID_HELP 0xE146

// The string that names the application in its message boxes; without it the module's name does.
#define AFX_IDS_APP_TITLE 0xE000
