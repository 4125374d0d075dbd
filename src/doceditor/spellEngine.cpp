// The spelling engine's lists (a main lexicon naming a Hunspell dictionary, personal word lists
// in a signed text file) and its word checks and suggestions.
#include "doceditor/spellEngine.h"

#include <hunspell.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/zCp1252.h"
#include "platform/atomicFile.h"

namespace {

// Keeps a table of spelling instances, each with its own open lists, and answers through status
// codes. Handles are slot numbers counted from 1: WRSinit gives an instance, WRSopen or WRScreate
// adds lists to it, and WRSterminate drops them together. A list is either a Hunspell lexicon,
// which is only consulted, or a word list held in memory and written back to its file at each
// change. Checks ask the word lists first and then the lexicons, going on to looser matches only
// when both fail. All calls work on one shared table, so they must be made one at a time.
const char kSignature[] = "#CAVDICT 1";

// Lets unique_ptr release the C handle, so dropping a List also frees its dictionary.
struct HunspellDeleter {
    void operator()(Hunhandle* h) const { Hunspell_destroy(h); }
};

// The lexicon pointer tells the two kinds apart: with it set, entries stays empty and the calls
// that edit or walk a list refuse the handle.
struct List {
    bool open = false;
    std::string path;
    std::unique_ptr<Hunhandle, HunspellDeleter> lexicon;  // set for the main lexicon only
    bool utf8 = false;
    std::map<std::string, std::string> entries;           // word -> correction (may be empty)
    // Held as a word and not an iterator, so entries can be added or deleted between two steps of
    // a walk.
    std::string cursor;                                   // last entry given by first/next
    bool cursorValid = false;
};

// A closed list leaves a null slot behind, so the handles of the other lists keep their meaning.
struct Instance {
    bool live = false;
    std::vector<std::unique_ptr<List>> lists;  // list handle n is lists[n - 1]
};

// Pointers into this table hold only until WRSinit grows it, so they are looked up afresh in each
// call.
std::vector<Instance>& instances() {
    static std::vector<Instance> table;
    return table;
}

Instance* findInstance(int32_t handle) {
    auto& table = instances();
    if (handle < 1 || size_t(handle) > table.size() || !table[handle - 1].live) return nullptr;
    return &table[handle - 1];
}

// Takes a null instance, which lets callers pass findInstance's result straight in.
List* findList(Instance* in, int32_t handle) {
    if (!in || handle < 1 || size_t(handle) > in->lists.size()) return nullptr;
    List* l = in->lists[handle - 1].get();
    return l && l->open ? l : nullptr;
}

// Appends to out, and leaves it as it was when the read fails.
bool readFile(const std::string& path, std::string& out) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) return false;
    out += bytes;
    return true;
}

// Refusing bytes below 32 keeps tabs and line ends out of entries, where they would break the
// file's format of one entry a line with a tab before the correction.
bool validText(const std::string& s, bool allowEmpty) {
    if (s.empty()) return allowEmpty;
    if (s.size() > wrs::kMaxEntry) return false;
    for (unsigned char c : s)
        if (c < 32) return false;
    return true;
}

// Parses a word list file. Answers false on a bad signature or line; `entries` then holds the
// valid lines, which is what recovery keeps.
bool parseList(const std::string& text, std::map<std::string, std::string>& entries) {
    bool good = true;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            first = false;
            // A first line that is not the signature is not skipped but goes on to be read as an
            // entry, so recovering a plain list of words keeps its first word.
            if (line != kSignature) good = false;
            else continue;
        }
        // "teh", a tab and "the" give the word "teh" with correction "the"; without a tab the
        // whole line is the word and the correction stays empty.
        size_t tab = line.find('\t');
        std::string word = line.substr(0, tab);
        std::string corr = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        // A tab with nothing after it is refused, as are empty lines. Once the list is full any
        // further line is bad, even one repeating a word already held.
        if (!validText(word, false) || !validText(corr, true) ||
            (tab != std::string::npos && corr.empty()) || entries.size() >= wrs::kMaxEntries) {
            good = false;
            continue;
        }
        // When a word appears twice, the later line wins.
        entries[word] = corr;
    }
    if (first) good = false;  // no signature at all
    return good;
}

// Writes the list to a fresh file beside it and renames that over the old one, so a failed
// write never leaves a half-written list.
bool writeList(const std::string& path, const std::map<std::string, std::string>& entries) {
    std::string text = std::string(kSignature) + "\n";
    for (const auto& [word, corr] : entries) {
        text += word;
        // The tab is written only with a correction, since parseList rejects a bare one.
        if (!corr.empty()) text += "\t" + corr;
        text += "\n";
    }
    return writeFileAtomically(path, text);
}

// Where a list's previous version is kept: its name with the extension ".~dc".
std::string previousVersionPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "/a.b/words" becomes "/a.b/words.~dc",
    // while "/a/user.txt" becomes "/a/user.~dc".
    const size_t end = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
    return path.substr(0, end) + ".~dc";
}

// Fills the first free slot before growing the vector. Answers the handle, or 0 when another would
// not fit in int16_t.
int16_t addList(Instance* in, std::unique_ptr<List> list) {
    for (size_t i = 0; i < in->lists.size(); ++i)
        if (!in->lists[i]) {
            in->lists[i] = std::move(list);
            return int16_t(i + 1);
        }
    if (in->lists.size() >= 32767) return 0;
    in->lists.push_back(std::move(list));
    return int16_t(in->lists.size());
}

// Keeps the closing slash so a name can be appended directly; a path without a slash gives an
// empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Opens the Hunspell dictionary that a main lexicon file names.
uint32_t openLexicon(const std::string& path, List& list) {
    std::string text;
    if (!readFile(path, text)) return wrs::kFileError;
    // Only the first line counts, with trailing blanks cut off. A relative name is taken from the
    // lexicon file's own folder: "en_US" named in "/dict/main.lex" leads to "/dict/en_US.aff" and
    // "/dict/en_US.dic".
    size_t end = text.find_first_of("\r\n");
    std::string base = text.substr(0, end);
    while (!base.empty() && (base.back() == ' ' || base.back() == '\t')) base.pop_back();
    if (base.empty()) return wrs::kFileError;
    if (base[0] != '/') base = folderOf(path) + base;
    std::string aff = base + ".aff", dic = base + ".dic";
    // Tested beforehand because Hunspell_create gives a handle even when it could not read the
    // files.
    if (!canReadOutsideFile(aff) || !canReadOutsideFile(dic)) return wrs::kFileError;
    list.lexicon.reset(Hunspell_create(aff.c_str(), dic.c_str()));
    if (!list.lexicon) return wrs::kFileError;
    const char* enc = Hunspell_get_dic_encoding(list.lexicon.get());
    // Words are converted only for a UTF-8 dictionary; for any other encoding their bytes pass
    // unchanged.
    list.utf8 = enc && (std::strcmp(enc, "UTF-8") == 0 || std::strcmp(enc, "utf-8") == 0);
    return wrs::kOk;
}

std::string toLexicon(const List& l, const std::string& word) {
    return l.utf8 ? cp1252ToUtf8(word.data(), word.size()) : word;
}

// A suggestion in the system's text, or false when the code page cannot hold it.
bool fromLexicon(const List& l, const char* text, std::string& out) {
    if (!l.utf8) {
        out = text;
        return true;
    }
    out = utf8ToCp1252(text, std::strlen(text));
    // The converter marks characters it cannot hold with '?': such a suggestion is dropped.
    std::string back = cp1252ToUtf8(out.data(), out.size());
    // Converting back must give the same text, which also lets a genuine '?' through.
    return back == text;
}

bool lexiconAccepts(const List& l, const std::string& word) {
    std::string w = toLexicon(l, word);
    return Hunspell_spell(l.lexicon.get(), w.c_str()) != 0;
}

std::vector<std::string> lexiconSuggestions(const List& l, const std::string& word) {
    std::vector<std::string> out;
    std::string w = toLexicon(l, word);
    char** list = nullptr;
    int n = Hunspell_suggest(l.lexicon.get(), &list, w.c_str());
    for (int i = 0; i < n; ++i) {
        std::string s;
        if (fromLexicon(l, list[i], s)) out.push_back(s);
    }
    // Hunspell allocated the array and its strings, so it must free them; the results were copied
    // above.
    if (list) Hunspell_free_list(l.lexicon.get(), &list, n);
    return out;
}

// Case and accents of Windows-1252 letters.
unsigned char lowerOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // Capitals here lie 32 below their small letters, except 0xD7, the multiplication sign, which
    // has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 16;
    if (c == 0x9F) return 0xFF;
    return c;
}
unsigned char upperOf(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 16;
    if (c == 0xFF) return 0x9F;
    return c;
}
// Strips the accent but keeps the case, one byte for one byte, so a folded word keeps its length.
unsigned char baseLetter(unsigned char c) {
    // One entry for each code from 0xC0 to 0xFF, 64 in all, so the index stays inside. 0xE9 gives
    // index 41, an 'e'.
    static const char kBase[] = "AAAAAAACEEEEIIII" "DNOOOOO*OUUUUYTs" "aaaaaaaceeeeiiii" "dnooooo/ouuuuyty";
    if (c >= 0xC0) return (unsigned char)kBase[c - 0xC0];
    if (c == 0x8A) return 'S';
    if (c == 0x9A) return 's';
    if (c == 0x8E) return 'Z';
    if (c == 0x9E) return 'z';
    if (c == 0x9F) return 'Y';
    return c;
}

std::string mapped(const std::string& s, unsigned char (*f)(unsigned char)) {
    std::string out = s;
    // Passing through unsigned char keeps codes above 127 from turning negative in the range
    // tests.
    for (char& c : out) c = char(f((unsigned char)c));
    return out;
}

// The word in lower case, with only its first letter capital, and in capitals, leaving out the
// form it already has: "monday" gives "Monday" and "MONDAY". A one-letter word may give the same
// form twice.
std::vector<std::string> caseVariants(const std::string& word) {
    std::string lower = mapped(word, lowerOf);
    std::string upper = mapped(word, upperOf);
    std::string title = lower;
    if (!title.empty()) title[0] = char(upperOf((unsigned char)title[0]));
    std::vector<std::string> out;
    for (const std::string& v : {lower, title, upper})
        if (v != word) out.push_back(v);
    return out;
}

// Looks the word up in the instance's word lists, in the order they were opened.
const std::string* listLookup(Instance* in, const std::string& word) {
    // The order is that of the slots, so a list opened into a freed slot is searched at that
    // slot's place. The pointer given back lasts until the entry or its list goes.
    for (auto& l : in->lists)
        if (l && l->open && !l->lexicon) {
            auto it = l->entries.find(word);
            if (it != l->entries.end()) return &it->second;
        }
    return nullptr;
}

bool acceptedAnywhere(Instance* in, const std::string& word) {
    // An entry counts here whether or not it carries a correction.
    if (listLookup(in, word)) return true;
    for (auto& l : in->lists)
        if (l && l->open && l->lexicon && lexiconAccepts(*l, word)) return true;
    return false;
}

bool checkedText(const char* word, size_t max, std::string& out) {
    if (!word) return false;
    // Looking one byte past the limit tells a word that just fits from one too long, without
    // reading further. Long words are refused, not cut.
    size_t n = strnlen(word, max + 1);
    if (n > max) return false;
    out.assign(word, n);
    return true;
}

// The cursor moves only when an entry is delivered, so after kBufferTooSmall from WRSnext the same
// call with a larger buffer gives the same entry.
uint32_t giveEntry(List* l, std::map<std::string, std::string>::iterator it, char* buffer, size_t size) {
    if (it == l->entries.end()) {
        if (size) buffer[0] = 0;
        return wrs::kAtEnd;
    }
    if (it->first.size() + 1 > size) {
        if (size) buffer[0] = 0;
        return wrs::kBufferTooSmall;
    }
    std::memcpy(buffer, it->first.c_str(), it->first.size() + 1);
    l->cursor = it->first;
    l->cursorValid = true;
    return wrs::kOk;
}

}  // namespace

uint32_t WRSinit(int32_t version, int32_t* instance) {
    if (!instance || version != 1) return wrs::kInvalid;
    auto& table = instances();
    // Reuses the slot of a terminated instance before adding one, so an old handle can come to
    // name a new instance.
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i].live) {
            table[i].live = true;
            *instance = int32_t(i + 1);
            return wrs::kOk;
        }
    table.push_back(Instance{});
    table.back().live = true;
    *instance = int32_t(table.size());
    return wrs::kOk;
}

uint32_t WRSopen(int32_t instance, const char* path, int32_t mode, int16_t* list) {
    Instance* in = findInstance(instance);
    if (!in || !path || !list) return wrs::kInvalid;
    auto l = std::make_unique<List>();
    l->path = path;
    // Every mode but this one opens the path as a word list.
    if (mode == wrs::kMainLexiconMode) {
        uint32_t rc = openLexicon(l->path, *l);
        if (rc) return rc;
    } else {
        std::string text;
        if (!readFile(l->path, text)) return wrs::kFileError;
        // Nothing is added to the instance here: the caller may run WRSrecover on the path and
        // then open it again.
        if (!parseList(text, l->entries)) return wrs::kNeedsRecovery;
    }
    l->open = true;
    int16_t h = addList(in, std::move(l));
    if (!h) return wrs::kInvalid;
    *list = h;
    return wrs::kOk;
}

// Works on the file alone and opens no list; WRSopen has to follow.
uint32_t WRSrecover(int32_t instance, const char* path) {
    if (!findInstance(instance) || !path) return wrs::kInvalid;
    std::string text;
    if (!readFile(path, text)) return wrs::kFileError;
    std::map<std::string, std::string> entries;
    // The result is ignored because a bad file is expected; entries holds the lines worth keeping.
    parseList(text, entries);
    // Recovery drops the lines it cannot take: the file as it was is kept beside it first.
    if (!writeFileAtomically(previousVersionPath(path), text)) return wrs::kFileError;
    return writeList(path, entries) ? wrs::kOk : wrs::kFileError;
}

uint32_t WRScreate(int32_t instance, const char* path, int16_t* list) {
    Instance* in = findInstance(instance);
    if (!in || !path || !list) return wrs::kInvalid;
    auto l = std::make_unique<List>();
    l->path = path;
    // Writes an empty list at once, which shows the path can be written before a handle is given
    // and replaces a list already there.
    if (!writeList(l->path, l->entries)) return wrs::kFileError;
    l->open = true;
    int16_t h = addList(in, std::move(l));
    if (!h) return wrs::kInvalid;
    *list = h;
    return wrs::kOk;
}

// The tests run from exact to loose and the first that fits decides the answer.
uint32_t WRScheck(int32_t instance, const char* word) {
    Instance* in = findInstance(instance);
    std::string w;
    if (!in || !checkedText(word, wrs::kMaxWord, w)) return wrs::kInvalid;
    if (w.empty()) return wrs::kNotFound;  // Hunspell would accept the empty string
    // Word lists come before the lexicons, so a stored correction is reported even for a word a
    // lexicon accepts.
    if (const std::string* corr = listLookup(in, w)) return corr->empty() ? wrs::kOk : wrs::kCorrectionStored;
    // A word ending a sentence comes with its period, which the lexicon takes and the personal
    // lists, holding words as typed, do not. (A correction is offered for the word as stored.)
    if (w.size() > 1 && w.back() == '.')
        if (const std::string* corr = listLookup(in, w.substr(0, w.size() - 1)); corr && corr->empty()) return wrs::kOk;
    for (auto& l : in->lists)
        if (l && l->open && l->lexicon && lexiconAccepts(*l, w)) return wrs::kOk;
    // "monday" fails as typed, but its variant "Monday" is accepted, so only the capitals are
    // wrong.
    for (const std::string& v : caseVariants(w))
        if (acceptedAnywhere(in, v)) return wrs::kCapitalization;
    // Tries the word with a period added: "etc" is reported as an abbreviation when a lexicon
    // holds only "etc.".
    if (!w.empty() && w.back() != '.')
        for (auto& l : in->lists)
            if (l && l->open && l->lexicon && lexiconAccepts(*l, w + ".")) return wrs::kAbbreviation;
    // Accents come last, as they need full suggestion lists. "cafe" matches the suggestion "café"
    // because both fold to "cafe"; case must agree, since folding keeps it.
    std::string folded = mapped(w, baseLetter);
    for (auto& l : in->lists)
        if (l && l->open && l->lexicon)
            for (const std::string& s : lexiconSuggestions(*l, w))
                if (s != w && mapped(s, baseLetter) == folded) return wrs::kAccent;
    return wrs::kNotFound;
}

// Size includes the closing NUL. When no correction is stored or it does not fit, the buffer is
// left holding an empty string.
uint32_t WRSgetreplacement(int32_t instance, const char* word, char* buffer, size_t size) {
    Instance* in = findInstance(instance);
    std::string w;
    if (!in || !buffer || !checkedText(word, wrs::kMaxEntry, w)) return wrs::kInvalid;
    const std::string* corr = listLookup(in, w);
    if (!corr || corr->empty()) {
        if (size) buffer[0] = 0;
        return wrs::kNotFound;
    }
    if (corr->size() + 1 > size) {
        if (size) buffer[0] = 0;
        return wrs::kBufferTooSmall;
    }
    std::memcpy(buffer, corr->c_str(), corr->size() + 1);
    return wrs::kOk;
}

// Fills the buffer with strings laid end to end, each with its NUL, and closes them with an empty
// one: "the" and "then" take 4 + 5 + 1 = 10 bytes. Finding nothing still answers kOk with an empty
// list.
uint32_t WRScorrect(int32_t instance, const char* word, int32_t count, char* buffer, size_t size) {
    Instance* in = findInstance(instance);
    std::string w;
    if (!in || !buffer || size == 0 || !checkedText(word, wrs::kMaxEntry, w)) return wrs::kInvalid;
    std::vector<std::string> found;
    // The stored correction goes first, so limits on count or space drop lexicon suggestions
    // before it.
    if (const std::string* corr = listLookup(in, w); corr && !corr->empty()) found.push_back(*corr);
    for (auto& l : in->lists)
        if (l && l->open && l->lexicon)
            for (std::string& s : lexiconSuggestions(*l, w)) found.push_back(std::move(s));
    size_t used = 0;
    int32_t given = 0;
    for (const std::string& s : found) {
        if (given >= count) break;
        // An empty string would read as the end of the list.
        if (s.empty() || s.find('\0') != std::string::npos) continue;
        bool dup = false;
        // Steps through the strings already packed, so a correction that a lexicon also suggests
        // is given once.
        for (size_t p = 0; p < used; p += std::strlen(buffer + p) + 1)
            if (s == buffer + p) dup = true;
        if (dup) continue;
        // Room for this one and the closing empty string.
        if (used + s.size() + 1 + 1 > size) break;
        std::memcpy(buffer + used, s.c_str(), s.size() + 1);
        used += s.size() + 1;
        ++given;
    }
    // There is room: size is at least 1 and each string added left a byte free.
    buffer[used] = 0;
    return wrs::kOk;
}

// Adds a word or replaces the correction of one already there; a null replacement stores none.
uint32_t WRSadd(int32_t instance, int32_t list, const char* word, const char* replacement) {
    List* l = findList(findInstance(instance), list);
    if (!l || l->lexicon || !word) return wrs::kInvalid;
    std::string w = word, r = replacement ? replacement : "";
    if (!validText(w, false) || !validText(r, true)) return wrs::kInvalid;
    auto it = l->entries.find(w);
    // The limit holds back new words only; a full list still takes a changed correction.
    if (it == l->entries.end() && l->entries.size() >= wrs::kMaxEntries) return wrs::kListFull;
    // The old entries are put back if writing fails, so memory and file stay in step.
    auto saved = l->entries;
    l->entries[w] = r;
    if (!writeList(l->path, l->entries)) {
        l->entries = std::move(saved);
        return wrs::kFileError;
    }
    return wrs::kOk;
}

// The word must match byte for byte, case included. A failed write restores the entry, as in
// WRSadd.
uint32_t WRSdelete(int32_t instance, int32_t list, const char* word) {
    List* l = findList(findInstance(instance), list);
    if (!l || l->lexicon || !word) return wrs::kInvalid;
    auto it = l->entries.find(word);
    if (it == l->entries.end()) return wrs::kNotFound;
    auto saved = l->entries;
    l->entries.erase(word);
    if (!writeList(l->path, l->entries)) {
        l->entries = std::move(saved);
        return wrs::kFileError;
    }
    return wrs::kOk;
}

uint32_t WRSfirst(int32_t instance, int32_t list, char* buffer, size_t size) {
    List* l = findList(findInstance(instance), list);
    if (!l || l->lexicon || !buffer) return wrs::kInvalid;
    // Reset first, so when no entry is delivered a following WRSnext answers kAtEnd and does not
    // resume an earlier walk.
    l->cursorValid = false;
    return giveEntry(l, l->entries.begin(), buffer, size);
}

uint32_t WRSnext(int32_t instance, int32_t list, char* buffer, size_t size) {
    List* l = findList(findInstance(instance), list);
    if (!l || l->lexicon || !buffer) return wrs::kInvalid;
    if (!l->cursorValid) return giveEntry(l, l->entries.end(), buffer, size);
    // Goes to the first word after the cursor in byte order, even if the cursor's own word is
    // gone: with "bee" just deleted, the walk goes on at "cat".
    return giveEntry(l, l->entries.upper_bound(l->cursor), buffer, size);
}

// Nothing needs saving, as each change was written when made. The freed handle may be given to the
// next list opened.
uint32_t WRSclose(int32_t instance, int32_t list) {
    Instance* in = findInstance(instance);
    if (!findList(in, list)) return wrs::kInvalid;
    in->lists[list - 1].reset();
    return wrs::kOk;
}

uint32_t WRSterminate(int32_t instance) {
    Instance* in = findInstance(instance);
    if (!in) return wrs::kInvalid;
    // Destroys the lists and their dictionaries now; the emptied slot waits for WRSinit to reuse
    // it.
    in->lists.clear();
    in->live = false;
    return wrs::kOk;
}
