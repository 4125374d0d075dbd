// Help calls. Every call is logged, and the installation's help pages open in the help window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum : uint32_t { helpContext = 0x0001, helpQuit = 0x0002, helpFinder = 0x000B, helpPartialKey = 0x0105 };

struct zHelpRecord {
    std::string file;
    uint32_t command = 0;
    int32_t number = 0;  // a context number
    std::string key;     // a search key
};

// What the help window shows: its page, the page's title, the search field and the topics it lists.
struct zHelpWindowState {
    bool shown = false;
    std::string page;   // relative to the help folder, empty for none
    std::string title;  // the window's caption
    std::string search;
    std::vector<std::string> found;
};

class zHelp {
public:
    static void call(const std::string& file, uint32_t command, int32_t number = 0);
    static void call(const std::string& file, uint32_t command, const std::string& key);
    static const std::vector<zHelpRecord>& log();
    static void clearLog();
    // The page a call opens, relative to the installation's help folder; empty for none. A search
    // page's key follows "#"; the window opens the key's own page when a topic names that keyword.
    static std::string pageFor(uint32_t command, int32_t number, const std::string& key);
    // What opens a page: the help window unless another opener is installed (null: none, the calls
    // are only logged).
    using pageOpener = void (*)(const std::string& page);
    static void setPageOpener(pageOpener opener);
    static pageOpener screenPageOpener();
    // The folder of the pages: the installation's help/ folder unless another one is given.
    static void setFolder(const std::string& folder);
    static std::string folder();
    static zHelpWindowState windowState();
    // Types into the help window's search field, as a person would.
    static void typeSearch(const std::string& text);
    static void closeWindow();
};
