// The afx layer's window classes in one include: the application object, windows and dialogs,
// menus, device contexts and rectangles.
#pragma once

#include "afx/AfxDC.h"
#include "afx/AfxDialog.h"
#include "afx/AfxMenu.h"
#include "afx/AfxPaintDC.h"
#include "afx/AfxRect.h"
#include "afx/AfxWinApp.h"
#include "afx/AfxWnd.h"
