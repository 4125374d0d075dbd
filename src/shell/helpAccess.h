// The application's calls into the help viewer: which command each use sends, on which file.
#pragma once
#include <cstdint>
#include <string>

#include "platform/cString.h"

class cCavInfo;

// The installation folder followed by "cavorin.hlp".
void makeHelpFilePath(const cCavInfo& info, cString& path);
void showHelpContents(const cString& path);
void showHelpSearch(const cString& path);
void showHelpKeyword(const cString& path, const char* keyword);
// Nothing for a context number of 0 or below.
void showHelpContext(const cString& path, int32_t context);
void quitHelp(const cString& path);
