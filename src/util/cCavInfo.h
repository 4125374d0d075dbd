// The application information: installation folder, the ini file in the per-user folder,
// the recent files and the programs to reopen. The ini file is plain text with LF line ends:
//   [lastfiles]  0..5 names, most recent first
//   [programs]   0..8 names
//   then one-line option sections (desktop, document, editor, dictionary, eqeditor).
// Every rewrite goes through a temporary file and a rename, so the file is never truncated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cString.h"

// The menu that shows the recent files as numbered items; the windowing layer implements it.
class cRecentFilesMenu {
public:
    virtual ~cRecentFilesMenu() = default;
    virtual bool hasItem(int32_t id) const = 0;
    virtual void deleteItem(int32_t id) = 0;
    virtual void appendItem(int32_t id, const cString& text) = 0;
    virtual void appendSeparator() = 0;
};

class cLastFiles {
public:
    static constexpr int32_t maxNames = 5;

    cLastFiles();
    // Puts the name at the front of the recency order; a held name (compared exactly) moves
    // there, a new one takes a free slot or the least recent one. Nothing for null or "".
    void add(const char* name);
    // The name at that position, most recent first; empty at or past the count.
    const cString& item(int32_t position) const;
    int32_t count() const { return count_; }
    // Adds the name (when given) and rebuilds the items "&1 name", "&2 name", ... with ids
    // baseId, baseId + 1, ...; a separator goes first when the list was empty or no name is given.
    void addToMenu(cRecentFilesMenu& menu, int32_t baseId, const char* name);
    // Fills the next slot in file order (the reader's use); false when full.
    bool append(const cString& name);

private:
    int32_t count_ = 0;
    cString names_[maxNames];
    int32_t order_[maxNames];
    cString empty_;
};

// Where the information lives; the defaults are the per-user folder, the installation folder
// and the per-user registry file.
struct cavInfoPlaces {
    std::string userFolder;     // ends with '/'
    std::string programFolder;  // used when the registry names no installation folder
    std::string registryFile;
    static cavInfoPlaces standard();
};

class cCavInfo {
public:
    static constexpr int32_t maxPrograms = 8;

    cCavInfo();
    explicit cCavInfo(const cavInfoPlaces& places);

    const cString& installPath() const { return installPath_; }
    const cString& iniFileName() const { return iniFileName_; }

    // Reads the line after "[section]" into the buffer (at most size - 1 characters). A line
    // starting with "[" reads as empty; a missing file or section leaves the buffer as it was.
    void readSection(const char* section, char* buffer, size_t size) const;
    // The whole line after "[section]", however long; false (line empty) when the file or
    // section is missing. A line starting with "[" reads as empty.
    bool readSectionLine(const char* section, std::string& line) const;
    // Appends "[section]\nvalue\n" to the ini file; nothing when it cannot be written.
    void appendSection(const char* section, const char* value);
    // Rewrites the ini file with the two lists only.
    void saveLists();
    // The text saveLists writes.
    cString listsText() const;

    // Adds a program to reopen while fewer than 8 are held.
    void rememberProgram(const cString& name);

    cLastFiles recentFiles;
    cString programNames[maxPrograms];
    int32_t programCount = 0;
    // A countdown position while the programs are reopened; -1 when not walking.
    int32_t programIndex = -1;

private:
    void readLists(const std::string& text);

    cString installPath_;
    cString iniFileName_;
};

// One option record stored as a single line in its own ini section.
class cOptionLine {
public:
    virtual ~cOptionLine() = default;
    virtual const char* sectionName() const = 0;
    // Called with the stored line only when it is not empty; otherwise the defaults stay.
    virtual void loadLine(const char* line) = 0;
    virtual cString saveLine() const = 0;
};

// The order in which the option sections follow the lists at exit.
inline constexpr const char* optionSectionOrder[] = {"desktop", "document", "editor", "dictionary", "eqeditor"};

// Each option reads its whole line (no length limit, so long names and custom colours survive).
void loadOptionLines(const cCavInfo& info, cOptionLine* const* options, size_t count);
// The exit rewrite: the lists, then each option's section in the order given, in one
// crash-safe write.
void saveIniAtExit(cCavInfo& info, const cOptionLine* const* options, size_t count);
