#pragma once
// What the display shows, asked of the X server itself: for windows of
// other programs, which the toolkit of this one does not know, and for
// windows the toolkit makes on its own (tooltips).

struct _XDisplay;

// Whether a window of the type (a _NET_WM_WINDOW_TYPE_... name) is mapped
// among the top windows of the display's screen.
bool WindowOfTypeShown(_XDisplay* display, const char* type);

// Whether a dialog (a window of the type the toolkit gives its dialogs) is
// shown on the display named by DISPLAY.
bool DialogShownOnDisplay();
