// The face names of the installed fonts as one shared list: the face number a document stores
// is a position in it. The shell fills it from the displays; documents only look names up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The face names of the screen and then of the printer, each name once (exact bytes). A
// position is the face number the documents store; positions hold until the list is rebuilt.
class cInstalledFontList {
public:
    // Empties the list, then adds the screen's faces and the printer's (none without a printer).
    void build(const std::vector<std::string>& screenFaces, const std::vector<std::string>& printerFaces);
    int32_t count() const { return int32_t(names_.size()); }
    // Empty outside the list.
    const std::string& name(int32_t position) const;
    // The position of exactly this name, or -1.
    int32_t find(const std::string& name) const;
    // The first name beginning with the text, ignoring ASCII case, or -1.
    int32_t findPrefix(const std::string& text) const;

private:
    void add(const std::string& face);
    std::vector<std::string> names_;
};

cInstalledFontList& installedFontList();
