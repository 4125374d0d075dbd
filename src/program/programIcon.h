// The program window's caption icon (3120): a program's page on the logo's dark field.
#pragma once
#include "platform/zBitmap.h"

zBitmap makeProgramIcon();
