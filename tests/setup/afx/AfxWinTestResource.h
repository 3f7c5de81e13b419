// Resources of the afx window tests.
#pragma once

#define IDD_PROBE 200
#define IDC_PROBE_TEXT 201
#define ID_PROBE_COMMAND 0x8001
