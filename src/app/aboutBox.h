// The About box (dialog 4102) and its layout; Esc ends it through the hidden Cancel button.
#pragma once
#include <cstdint>

class zWindow;

enum : int32_t { splashDialogId = 4101, aboutDialogId = 4102 };
// The About box's picture (bitmap 8000) at its top left, in pixels.
enum : int32_t { aboutPictureSize = 80 };

// Adds the application's dialog layouts to the registered ones.
void registerAppDialogs();
// Runs the About box modally over the owner.
void showAbout(zWindow* owner);
