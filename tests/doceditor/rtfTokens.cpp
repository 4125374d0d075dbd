// The export tests' RTF reader.
#include "rtfTokens.h"

#include <cctype>
#include <set>

namespace {
// Reads RTF text once from front to back and collects two results on the way: the list of problems
// and the text a reader would show. A stack with one entry per open brace tells whether the
// current text is hidden and how many hex digits a picture has so far. Control words go to
// controlWord, which checks them against this fixed set, while run handles braces, symbols and
// plain characters itself. Each public function runs a fresh reader and returns one of the two
// results. A problem does not throw, so reading goes on after nearly every one.
const std::set<std::string>& knownWords() {
    static const std::set<std::string> words = {
        // prologue, tables, page setup and sections
        "rtf", "ansi", "deflang", "deff", "fonttbl", "f", "fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor",
        "fcharset", "fprq", "colortbl", "red", "green", "blue", "stylesheet", "s", "snext", "sbasedon", "paperw",
        "paperh", "margl", "margr", "margt", "margb", "widowctrl", "sectd", "headery", "footery", "titlepg",
        "facingp", "header", "footer", "headerf", "footerf", "headerr", "headerl", "footerr", "footerl",
        // paragraphs and characters
        "pard", "plain", "par", "tab", "line", "page", "chpgn", "chdate", "b", "i", "ul", "fs", "cf", "sub", "super",
        "nosupersub", "up", "dn", "keep", "keepn", "ql", "qc", "qr", "qj", "sb", "sa", "sl", "fi", "li", "ri", "tqc",
        "tqr", "tx",
        // pictures and the tables of viewers
        "pict", "wmetafile", "picw", "pich", "picwgoal", "pichgoal", "picscalex", "picscaley", "trowd", "trhdr",
        "trrh", "cellx", "cell", "row", "intbl", "clbrdrt", "clbrdrb", "clbrdrl", "clbrdrr", "brdrs", "brdrdb",
        "brdrth"};
    return words;
}

// The cast is needed because isxdigit is undefined for negative values, which bytes from 128 up
// are where char is signed.
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Groups whose text a reader does not show.
bool hiddenGroup(const std::string& word) {
    return word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "pict";
}

struct reader {
    explicit reader(const std::string& text) : s(text) {}
    // Only a reference is kept, so the text must outlive the reader, as it does in both functions
    // below.
    const std::string& s;
    size_t i = 0;
    std::vector<std::string> problems;
    std::string visible;
    // Per open group: hidden, and a picture's hex count.
    struct group { bool hidden = false; bool picture = false; size_t hexDigits = 0; };
    std::vector<group> groups;

    void problem(const std::string& what) {
        // Capped at 20 so that badly broken text does not flood the test output. The position is
        // where reading stands at the time, which for an unknown word is just behind it.
        if (problems.size() < 20) problems.push_back(what + " at " + std::to_string(i));
    }
    bool hidden() const {
        // One hidden group hides everything nested in it, so the whole stack is searched and not
        // just the innermost group.
        for (const group& g : groups)
            if (g.hidden) return true;
        return false;
    }
    void show(char c) {
        if (!hidden()) visible += c;
    }

    // Takes the letters, an optional minus, the digits and at most one blank, which belongs to the
    // word and is not shown. For \fs24 x the word is "fs", 24 is stepped over unchecked, and x is
    // the next visible character.
    void controlWord() {
        std::string word;
        while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) word += s[i++];
        if (i < s.size() && s[i] == '-') ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (i < s.size() && s[i] == ' ') ++i;
        if (!knownWords().count(word)) problem("unknown word \\" + word);
        if (!groups.empty() && hiddenGroup(word)) {
            groups.back().hidden = true;
            if (word == "pict") groups.back().picture = true;
        }
        if (word == "tab") show('\t');
        else if (word == "par" || word == "line") show('\n');
    }

    void run() {
        if (s.compare(0, 6, "{\\rtf1") != 0) problem("no {\\rtf1 prologue");
        while (i < s.size()) {
            const char c = s[i];
            if (c == '{') {
                groups.push_back({});
                ++i;
            } else if (c == '}') {
                if (groups.empty()) {
                    problem("unbalanced }");
                } else {
                    // Two hex digits make a byte, so an odd count means a cut one. Zero is even
                    // and needs its own check.
                    if (groups.back().picture && groups.back().hexDigits % 2 != 0) problem("odd picture data");
                    if (groups.back().picture && groups.back().hexDigits == 0) problem("empty picture");
                    groups.pop_back();
                }
                ++i;
                if (groups.empty() && i < s.size()) problem("text after the document's group");
            } else if (c == '\\') {
                ++i;
                if (i >= s.size()) {
                    problem("backslash at the end");
                    // The groups still open are reported after the loop as well.
                    break;
                }
                const char n = s[i];
                if (std::isalpha(static_cast<unsigned char>(n))) {
                    controlWord();
                } else if (n == '\\' || n == '{' || n == '}') {
                    show(n);
                    ++i;
                } else if (n == '~') {
                    show(' ');
                    ++i;
                } else if (n == '\'') {
                    // Here i is on the apostrophe, so both digits must lie within the text. \'e9
                    // gives the byte 0xE9, and three characters are passed.
                    if (i + 2 < s.size() && isHex(s[i + 1]) && isHex(s[i + 2])) {
                        show(char(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
                        i += 3;
                    } else {
                        problem("bad hex character");
                        ++i;
                    }
                } else {
                    problem(std::string("unknown symbol \\") + n);
                    ++i;
                }
            } else if (c == '\n' || c == '\r') {
                // Line breaks in the source are only layout; visible ones come from \par and
                // \line.
                ++i;
            } else {
                // Without the cast, bytes from 128 up could be negative and be taken for control
                // bytes.
                if (static_cast<unsigned char>(c) < 32) problem("control byte " + std::to_string(int(c)));
                // Control words were consumed earlier, so the digits of \picw100 do not count as
                // picture data.
                if (!groups.empty() && groups.back().picture) {
                    if (!isHex(c)) problem("picture data that is not hex");
                    else ++groups.back().hexDigits;
                }
                show(c);
                ++i;
            }
        }
        if (!groups.empty()) problem(std::to_string(groups.size()) + " groups left open");
    }
};
}  // namespace

std::vector<std::string> rtfProblems(const std::string& rtf) {
    reader r(rtf);
    r.run();
    return r.problems;
}

std::string rtfVisibleText(const std::string& rtf) {
    reader r(rtf);
    r.run();
    return r.visible;
}
