// Resource identifiers of setup.exe, shared by its code and its resource script.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_SETUP_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_PRODUCT 1000
#define IDC_TITLE 1001

// The About entry of the main dialog's system menu: a system command id (low four bits clear,
// below 0xF000).
#define IDM_ABOUTBOX 0x0010
