/*
 * Builds the About box from the IDD_ABOUTBOX dialog template.
 */
#include "app/AboutDlg.h"

#include "app/Resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
