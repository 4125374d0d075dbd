// Help calls: logged, and on screen the matching page of the installation's help folder opens.
#include "platform/core/zHelp.h"

#include "platform/core/zApp.h"
#include "platform/system.h"

void qtOpenHelpPage(const std::string& page);
void qtCloseHelp();
zHelpWindowState qtHelpWindowState();
void qtTypeHelpSearch(const std::string& text);

namespace {
// A function-local static is built on first use, so a help call made while other globals are still
// being initialised finds a constructed log.
std::vector<zHelpRecord>& records() {
    static std::vector<zHelpRecord> r;
    return r;
}

// Returned by reference so that setPageOpener can replace the value in place.
zHelp::pageOpener& opener() {
    static zHelp::pageOpener o = &qtOpenHelpPage;
    return o;
}

std::string& givenFolder() {
    static std::string f;
    return f;
}

void open(uint32_t command, int32_t number, const std::string& key) {
    // Without an application (the player) there is no window to show a page in.
    if (!zApp::instance()) return;
    // Quit comes before the opener check, so it closes the window even when the opener is null.
    if (command == helpQuit) {
        qtCloseHelp();
        return;
    }
    if (!opener()) return;
    const std::string page = zHelp::pageFor(command, number, key);
    if (!page.empty()) opener()(page);
}
}  // namespace

void zHelp::setPageOpener(pageOpener o) { opener() = o; }

zHelp::pageOpener zHelp::screenPageOpener() { return &qtOpenHelpPage; }

void zHelp::setFolder(const std::string& folder) {
    // An empty folder stays empty because folder() reads that as no override; "pages" becomes
    // "pages/".
    givenFolder() = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string zHelp::folder() { return givenFolder().empty() ? installFolder() + "help/" : givenFolder(); }

zHelpWindowState zHelp::windowState() { return qtHelpWindowState(); }
void zHelp::typeSearch(const std::string& text) { qtTypeHelpSearch(text); }
void zHelp::closeWindow() { qtCloseHelp(); }

// Context 12 gives "topic-12.html"; a context of zero or less, or a command not listed here, gives
// an empty name, and open() then shows nothing.
std::string zHelp::pageFor(uint32_t command, int32_t number, const std::string& key) {
    switch (command) {
        case helpFinder: return "index.html";
        case helpPartialKey: return "search.html#" + key;
        case helpContext: return number > 0 ? "topic-" + std::to_string(number) + ".html" : std::string();
        default: return {};
    }
}

void zHelp::call(const std::string& file, uint32_t command, int32_t number) {
    // Logged before open(), whose early returns would otherwise lose the call.
    records().push_back({file, command, number, {}});
    open(command, number, {});
}

void zHelp::call(const std::string& file, uint32_t command, const std::string& key) {
    records().push_back({file, command, 0, key});
    open(command, 0, key);
}

// This is the live log, not a snapshot: a later call can move its records, and clearLog() empties
// it.
const std::vector<zHelpRecord>& zHelp::log() { return records(); }
void zHelp::clearLog() { records().clear(); }
