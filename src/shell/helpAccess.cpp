// Help access through the platform's help service.
#include "shell/helpAccess.h"

#include "platform/core/zHelp.h"
#include "util/cCavInfo.h"

// Turns each kind of help request into one zHelp::call on the path built here. The file name is
// appended directly, so the installation path must end with its separator.
void makeHelpFilePath(const cCavInfo& info, cString& path) {
    path = cString(info.installPath().str() + "cavorin.hlp");
}

void showHelpContents(const cString& path) { zHelp::call(path.str(), helpFinder, 0); }

void showHelpSearch(const cString& path) { zHelp::call(path.str(), helpPartialKey, std::string()); }

// A null keyword is sent as an empty one, which is the same call as showHelpSearch makes.
void showHelpKeyword(const cString& path, const char* keyword) {
    zHelp::call(path.str(), helpPartialKey, std::string(keyword ? keyword : ""));
}

void showHelpContext(const cString& path, int32_t context) {
    if (context > 0) zHelp::call(path.str(), helpContext, context);
}

void quitHelp(const cString& path) { zHelp::call(path.str(), helpQuit, 0); }
