// The shared list of installed font faces.
#include "util/installedFontList.h"

namespace {
// Changes only A to Z, so the bytes of accented letters in names must match exactly.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
}  // namespace

void cInstalledFontList::add(const std::string& face) {
    // A repeated face keeps its first position: screen faces A, B and printer faces B, C give A 0,
    // B 1, C 2.
    if (find(face) < 0) names_.push_back(face);
}

void cInstalledFontList::build(const std::vector<std::string>& screenFaces,
                               const std::vector<std::string>& printerFaces) {
    names_.clear();
    for (const std::string& f : screenFaces) add(f);
    for (const std::string& f : printerFaces) add(f);
}

const std::string& cInstalledFontList::name(int32_t position) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string none;
    return position >= 0 && position < count() ? names_[size_t(position)] : none;
}

int32_t cInstalledFontList::find(const std::string& face) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == face) return int32_t(i);
    return -1;
}

int32_t cInstalledFontList::findPrefix(const std::string& text) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        const std::string& n = names_[i];
        // Skipping shorter names keeps n[k] in range below. An empty text matches the first name,
        // if there is one.
        if (n.size() < text.size()) continue;
        size_t k = 0;
        while (k < text.size() && lowerAscii(n[k]) == lowerAscii(text[k])) ++k;
        if (k == text.size()) return int32_t(i);
    }
    return -1;
}

cInstalledFontList& installedFontList() {
    static cInstalledFontList list;
    return list;
}
