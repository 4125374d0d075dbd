/*
 * Finds the install folder and reads and writes the ini file that holds the recent files, the
 * program names and the one-line option sections. The constructor takes the folder from the
 * registry, or else the program folder, and then reads both lists once; option sections are read
 * from disk on request. Saving the lists or saving at exit replaces the whole file, while
 * appendSection reads it again and adds to its end. The recent files stay in fixed slots, and only
 * an array of slot numbers is reordered.
 */
#include "util/cCavInfo.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/atomicFile.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/system.h"

namespace {
const char* const installKey = "HKEY_LOCAL_MACHINE\\Software\\Cavorin\\Cavorin 1.7";
// Windows looks here for a program's full path when it is started by its bare name.
const char* const appPathsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ruveza.exe";

// The file's lines; a CR directly before an LF is dropped.
std::vector<std::string_view> iniLines(const std::string& text) {
    // The views point into text, which must outlive them. A final line feed adds no empty line:
    // "a\nb\n" gives two lines.
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        bool lf = end != std::string::npos;
        if (!lf) end = text.size();
        std::string_view line(text.data() + at, end - at);
        if (lf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The line after the section's header ("[name]" at the start of a line, compared exactly),
// or npos when the section is missing.
constexpr size_t npos = size_t(-1);
size_t sectionStart(const std::vector<std::string_view>& lines, std::string_view name) {
    // The first matching header wins and text after the bracket is ignored. For a header on the
    // last line the result equals lines.size(), so callers check it before indexing.
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view l = lines[i];
        if (l.empty() || l[0] != '[') continue;
        size_t close = l.find(']');
        if (close != std::string_view::npos && l.substr(1, close - 1) == name) return i + 1;
    }
    return npos;
}

// Control bytes cannot be part of a file name; such a line is damage and is skipped.
bool isGarbage(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would pass as control bytes,
        // losing names with accented letters.
        auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t') || b == 0x7F;
    });
}

// A list or value is one line: whatever follows a line break is not stored.
std::string_view firstLine(std::string_view s) { return s.substr(0, s.find_first_of("\r\n")); }

// The list ends at an empty line, at the next header or when take returns false; damaged lines are
// passed over without ending it.
template <class Take>
void readList(const std::vector<std::string_view>& lines, std::string_view section, Take take) {
    size_t start = sectionStart(lines, section);
    if (start == npos) return;
    for (size_t i = start; i < lines.size(); ++i) {
        std::string_view l = lines[i];
        if (l.empty() || l[0] == '[') break;
        if (isGarbage(l)) continue;
        if (!take(cString(l))) break;
    }
}

std::string sectionText(std::string_view section, std::string_view value) {
    std::string s = "[";
    // Cutting both parts to one line keeps a value from adding lines or headers of its own.
    s.append(firstLine(section)).append("]\n").append(firstLine(value)).append("\n");
    return s;
}
}  // namespace

// ---- recent files ----

cLastFiles::cLastFiles() {
    // order_ maps positions to slots and must stay a permutation, or two positions would share one
    // name.
    for (int32_t i = 0; i < maxNames; ++i) order_[i] = i;
}

const cString& cLastFiles::item(int32_t position) const {
    if (position < 0 || position >= count_) return empty_;
    return names_[order_[position]];
}

bool cLastFiles::append(const cString& name) {
    // Adds at the end, not the front, so names read from the file keep their saved order.
    if (count_ >= maxNames) return false;
    names_[order_[count_++]] = name;
    return true;
}

void cLastFiles::add(const char* name) {
    if (!name || !*name) return;
    int32_t position = -1;
    for (int32_t p = 0; p < count_; ++p)
        if (names_[order_[p]] == name) { position = p; break; }
    if (position < 0) {
        // When the list is full, the last position is reused and its name, the one used longest
        // ago, is overwritten.
        position = count_ < maxNames ? count_++ : maxNames - 1;
        names_[order_[position]] = name;
    }
    // Moves the entry to the front and shifts those before it down by one: slots 0 1 2 3 with
    // position 2 become 2 0 1 3.
    std::rotate(order_, order_ + position, order_ + position + 1);
}

void cLastFiles::addToMenu(cRecentFilesMenu& menu, int32_t baseId, const char* name) {
    bool haveName = name && *name;
    if (!haveName && count_ == 0) return;
    // The separator is added when the menu is first filled from a loaded list, or with the first
    // name of an empty one; after that it is already there.
    if (!haveName || count_ == 0) menu.appendSeparator();
    if (haveName) {
        add(name);
        // Removes the old items by consecutive ids up to the first gap, because adding a name can
        // renumber them all.
        for (int32_t id = baseId; menu.hasItem(id); ++id) menu.deleteItem(id);
    }
    for (int32_t p = 0; !item(p).isNull(); ++p) {
        cString text("&");
        text += std::to_string(p + 1).c_str();
        text += " ";
        text += item(p);
        menu.appendItem(baseId + p, text);
    }
}

// ---- application information ----

cavInfoPlaces cavInfoPlaces::standard() {
    std::string user = ::userFolder();
    // Paths are joined by plain concatenation, so the folders must already end in a separator.
    return {user, installFolder(), user + "registry.ini"};
}

cCavInfo::cCavInfo() : cCavInfo(cavInfoPlaces::standard()) {}

cCavInfo::cCavInfo(const cavInfoPlaces& places) {
    cRegistry registry(places.registryFile);
    std::string path;
    if (registry.readString(installKey, "Path", path) && !path.empty()) {
        if (!isPathSeparator(path.back())) path += '/';
    } else {
        path = places.programFolder;
    }
    installPath_ = cString(path);
    iniFileName_ = cString(places.userFolder + "Cavorin.ini");

    std::string text;
    // Without a readable ini file both lists stay empty.
    if (readWholeFile(iniFileName_.str(), text)) readLists(text);

    // Registered once; a failed write changes nothing.
    if (!registry.keyExists(appPathsKey)) {
        registry.writeString(appPathsKey, "", path + "ruveza.exe");
        registry.writeString(appPathsKey, "Path", path);
    }
}

void cCavInfo::readLists(const std::string& text) {
    auto lines = iniLines(text);
    readList(lines, "lastfiles", [&](const cString& n) { return recentFiles.append(n); });
    readList(lines, "programs", [&](const cString& n) {
        if (programCount >= maxPrograms) return false;
        programNames[programCount++] = n;
        return true;
    });
}

void cCavInfo::readSection(const char* section, char* buffer, size_t size) const {
    if (!section || !buffer || size == 0) return;
    std::string text;
    // A missing file or section leaves the buffer untouched, so the caller can put a default there
    // first; a section that is present but empty gives "".
    if (!readWholeFile(iniFileName_.str(), text)) return;
    auto lines = iniLines(text);
    size_t at = sectionStart(lines, section);
    if (at == npos) return;
    std::string_view value = at < lines.size() ? lines[at] : std::string_view();
    if (!value.empty() && value[0] == '[') value = {};
    // One byte is kept for the terminator: size 4 and "abcdef" give "abc".
    size_t n = std::min(value.size(), size - 1);
    if (n) std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
}

bool cCavInfo::readSectionLine(const char* section, std::string& line) const {
    line.clear();
    if (!section) return false;
    std::string text;
    if (!readWholeFile(iniFileName_.str(), text)) return false;
    auto lines = iniLines(text);
    size_t at = sectionStart(lines, section);
    if (at == npos) return false;
    std::string_view value = at < lines.size() ? lines[at] : std::string_view();
    // A header right after this one means an empty section: the result is true with an empty line,
    // while a missing section gives false.
    if (!value.empty() && value[0] != '[') line.assign(value);
    return true;
}

cString cCavInfo::listsText() const {
    std::string s = "[lastfiles]\n";
    for (int32_t p = 0; p < recentFiles.count(); ++p) {
        std::string_view n = firstLine(recentFiles.item(p).view());
        // An empty name is left out because a blank line would end the list when it is read back.
        if (!n.empty()) s.append(n).append("\n");
    }
    s += "[programs]\n";
    for (int32_t i = 0; i < programCount && i < maxPrograms; ++i) {
        std::string_view n = firstLine(programNames[i].view());
        if (!n.empty()) s.append(n).append("\n");
    }
    return cString(std::move(s));
}

// This drops the option sections from the file, so they have to be appended again afterwards.
void cCavInfo::saveLists() { writeFileAtomically(iniFileName_.str(), listsText().view()); }

void cCavInfo::appendSection(const char* section, const char* value) {
    if (!section) return;
    std::string text;
    readWholeFile(iniFileName_.str(), text);
    // A header is only recognised at the start of a line, so an unfinished last line is closed
    // first.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += sectionText(section, value ? value : "");
    writeFileAtomically(iniFileName_.str(), text);
}

void cCavInfo::rememberProgram(const cString& name) {
    if (name.isNull() || programCount >= maxPrograms) return;
    programNames[programCount++] = name;
}

// ---- option lines ----

void loadOptionLines(const cCavInfo& info, cOptionLine* const* options, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!options[i]) continue;
        std::string line;
        // The result is not needed: a missing and an empty section both leave line empty, and the
        // option keeps its defaults.
        info.readSectionLine(options[i]->sectionName(), line);
        if (!line.empty()) options[i]->loadLine(line.c_str());
    }
}

void saveIniAtExit(cCavInfo& info, const cOptionLine* const* options, size_t count) {
    // Everything is put together in memory and written once; a section not among the options is
    // gone from the new file.
    std::string text = info.listsText().str();
    for (size_t i = 0; i < count; ++i)
        if (options[i]) text += sectionText(options[i]->sectionName(), options[i]->saveLine().view());
    writeFileAtomically(info.iniFileName().str(), text);
}
