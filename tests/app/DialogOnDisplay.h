#pragma once
// What the display shows, asked of the X server itself: for windows of
// other programs, which the toolkit of this one does not know.

// Whether a dialog (a window of the type the toolkit gives its dialogs) is
// shown on the display named by DISPLAY.
bool DialogShownOnDisplay();
