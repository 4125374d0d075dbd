// Help calls. Every call is logged, and the installation's help pages open in the browser.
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

class zHelp {
public:
    static void call(const std::string& file, uint32_t command, int32_t number = 0);
    static void call(const std::string& file, uint32_t command, const std::string& key);
    static const std::vector<zHelpRecord>& log();
    static void clearLog();
    // The page a call opens, relative to the installation's help folder; empty for none.
    static std::string pageFor(uint32_t command, int32_t number, const std::string& key);
    // What opens a page: the browser unless another opener is installed (null: none, the calls
    // are only logged).
    using pageOpener = void (*)(const std::string& page);
    static void setPageOpener(pageOpener opener);
    static pageOpener screenPageOpener();
};
