// Where dialogs open: centred on the screen, or centred over the main window just above its
// bottom edge. Pure arithmetic, so the form dialog base and tests share it.
#pragma once
#include "platform/core/zGeometry.h"

// The dialog's rectangle moved so that it is centred on a screen of that size.
zRect centeredOnScreen(zSize screen, const zRect& dialog);
// The dialog's rectangle centred horizontally over the main window, its bottom 4 pixels above
// the main window's bottom.
zRect atOwnerBottom(const zRect& mainWindow, const zRect& dialog);
