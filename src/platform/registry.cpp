/*
 * Keeps named string values, grouped under keys, in a text file. Nothing is cached between calls:
 * each lookup parses the whole file into a list of keys and searches it, and a write parses it,
 * changes the list in memory and replaces the file with the list written out again. Lookups and
 * writes share the same name comparison and the same "@" spelling of the unnamed value, so a write
 * finds what a read would find.
 */
#include "platform/registry.h"

#include <vector>

#include "platform/atomicFile.h"
#include "platform/cString.h"
#include "platform/system.h"

namespace {
struct entry { std::string name, value; };
struct key { std::string name; std::vector<entry> values; };

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (cChar::toLower(static_cast<unsigned char>(a[i])) != cChar::toLower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An empty value name and a literal "@" therefore reach the same entry.
std::string storedName(std::string_view valueName) { return valueName.empty() ? "@" : std::string(valueName); }

std::vector<key> load(const std::string& file) {
    std::vector<key> keys;
    std::string text;
    // An unreadable file gives an empty list, so lookups simply miss.
    if (!readWholeFile(file, text)) return keys;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        // Accepts files with CRLF line ends; a write puts them back as plain LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            keys.push_back({std::string(line.substr(1, line.size() - 2)), {}});
        } else if (size_t eq = line.find('='); eq != std::string_view::npos && eq > 0 && !keys.empty()) {
            // Splits at the first "=", so "a=b=c" is the value "b=c" named "a". Lines before the
            // first header, or with nothing before the "=", are dropped.
            keys.back().values.push_back({std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))});
        }
    }
    return keys;
}

// The first match wins when a key appears twice. The pointer refers into the vector and is good
// only until that vector grows.
const key* findKey(const std::vector<key>& keys, std::string_view name) {
    for (const key& k : keys)
        if (sameName(k.name, name)) return &k;
    return nullptr;
}

bool storable(std::string_view s, std::string_view forbidden) { return s.find_first_of(forbidden) == std::string_view::npos; }
}  // namespace

cRegistry cRegistry::user() { return cRegistry(userFolder() + "registry.ini"); }

bool cRegistry::keyExists(std::string_view name) const {
    auto keys = load(file_);
    return findKey(keys, name) != nullptr;
}

// On failure out keeps its previous contents.
bool cRegistry::readString(std::string_view name, std::string_view valueName, std::string& out) const {
    auto keys = load(file_);
    const key* k = findKey(keys, name);
    if (!k) return false;
    std::string stored = storedName(valueName);
    for (const entry& e : k->values)
        if (sameName(e.name, stored)) { out = e.value; return true; }
    return false;
}

bool cRegistry::writeString(std::string_view name, std::string_view valueName, std::string_view value) {
    // Values may contain "=" because parsing splits at the first one; a line break would cut the
    // entry in two.
    if (name.empty() || !storable(name, "\r\n]") || !storable(valueName, "\r\n=") || !storable(value, "\r\n"))
        return false;
    auto keys = load(file_);
    key* k = const_cast<key*>(findKey(keys, name));
    if (!k) {
        keys.push_back({std::string(name), {}});
        // Taken after the push_back, which may have moved the keys.
        k = &keys.back();
    }
    std::string stored = storedName(valueName);
    bool replaced = false;
    // Updates every duplicate of the name, not just the first one that reads return.
    for (entry& e : k->values)
        if (sameName(e.name, stored)) { e.value = std::string(value); replaced = true; }
    if (!replaced) k->values.push_back({stored, std::string(value)});
    std::string text;
    for (const key& each : keys) {
        text += "[" + each.name + "]\n";
        for (const entry& e : each.values) text += e.name + "=" + e.value + "\n";
    }
    return writeFileAtomically(file_, text);
}
