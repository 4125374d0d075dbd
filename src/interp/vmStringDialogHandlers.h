// The families behind vm::registerStringDialogHandlers, one per file.
#pragma once
#include "interp/vmHandlers.h"

namespace vm {
void registerStringHandlers(cOpHandler* table);     // 243-251: vmStrings.cpp
void registerDialogHandlers(cOpHandler* table);     // 252-257, 261-263: vmDialogs.cpp
void registerParityClockHandlers(cOpHandler* table);  // 258, 259, 264, 265: vmParityClock.cpp
void registerRunFolderHandlers(cOpHandler* table);  // 260, 266: vmRunFolder.cpp
}  // namespace vm
