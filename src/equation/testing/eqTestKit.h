// Doubles of what the equation writer takes from the equation service (fonts per face name,
// size and style; one size-table record each for the screen and the printer), a document
// font table bound to them, and equations written in a short notation; for tests and
// benchmarks.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "equation/cEqWriter.h"
#include "equation/eqModel.h"
#include "platform/clip/zClipboard.h"
#include "platform/font/zFont.h"

// The service side: fonts made per face name, size and style and kept; one table record each
// for the screen and the printer; the defaults the option commands keep; a clipboard.
class eqTestServices : public cEqServices, public cEqSizeTableCache {
public:
    std::vector<std::string> faceNames{"Times New Roman", "Arial", "Symbol"};
    zDisplay* screen = nullptr;
    int builds = 0;  // stores into the cache
    cEqSizeTables cached[2];

    zFont* font(bool, int face, int px, uint8_t style) override {
        if (face < 0 || face >= int(faceNames.size())) return nullptr;
        auto key = std::make_tuple(face, px, style);
        auto& slot = fonts_[key];
        if (!slot)
            slot = std::make_unique<zFont>(faceNames[size_t(face)].c_str(), -px, (style & 32) ? 400 : 700,
                                           !(style & 8), !(style & 2));
        return slot.get();
    }
    int faceNumber(const char* name) override {
        for (size_t i = 0; i < faceNames.size(); ++i)
            if (faceNames[i] == name) return int(i);
        return -1;
    }
    std::string faceName(int face) override {
        return face >= 0 && face < int(faceNames.size()) ? faceNames[size_t(face)] : std::string();
    }
    // The defaults kept by the option commands, and how often.
    cEqNewDefaults saved;
    int saves = 0;
    void saveDefaults(const cEqNewDefaults& d) override { saved = d, ++saves; }
    // The in-process clipboard.
    zClipboard clip;
    zClipboard* clipboard() override { return &clip; }
    cEqSizeTableCache* sizeTableCache() override { return this; }
    zDisplay* screenDisplay() override { return screen; }
    bool fetch(bool printer, uint32_t key, cEqSizeTables& out) override {
        const cEqSizeTables& t = cached[printer ? 1 : 0];
        if (!key || t.key != key) return false;
        out = t;
        return true;
    }
    void store(bool printer, const cEqSizeTables& t) override {
        ++builds;
        cached[printer ? 1 : 0] = t;
    }

private:
    std::map<std::tuple<int, int, uint8_t>, std::unique_ptr<zFont>> fonts_;
};

// A document whose font entries 0, 1 and 2 are bound to the service's faces 0, 1 and 2.
inline void eqBindFonts(cDocInfo& doc, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) doc.fonts.findOrAdd(cString(names[i].c_str()), int16_t(i));
}

// An equation in a short notation: "{" opens a group and "}" closes it; "[id,param]" is a
// template character and "[29,align,rows,cols]" an array's with its data bytes; letters are
// kind 122, "+-=<>" operators, "~n" a space of kind n, "\t" a tab, "@nnn" a Symbol character
// (kind 124) by its decimal code, "&nnn" an operator by its code; anything else is kind 121.
inline void eqParse(const std::string& s, cEqModel& m) {
    auto number = [&](size_t& i) {
        int v = 0;
        bool neg = false;
        if (s[i] == '-') neg = true, ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
        return neg ? -v : v;
    };
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '{') m.appendPosition(eqKind::opener, eqKind::opener), ++i;
        else if (c == '}') m.appendPosition(eqKind::closer, eqKind::closer), ++i;
        else if (c == '[') {
            ++i;
            const int id = number(i);
            ++i;
            const int param = number(i);
            m.appendPosition(uint8_t(param), uint8_t(eqKind::templateBase + id));
            while (s[i] == ',') {
                ++i;
                m.appendPosition(uint8_t(number(i)), eqKind::data);
            }
            ++i;
        } else if (c == '~') {
            m.appendPosition(uint8_t(s[i + 1] - '0'), eqKind::space), i += 2;
        } else if (c == '@' || c == '&') {
            ++i;
            m.appendPosition(uint8_t(number(i)), c == '@' ? eqKind::symbol : eqKind::op);
        } else if (c == '\t') m.appendPosition(uint8_t(c), eqKind::tab), ++i;
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) m.appendPosition(uint8_t(c), eqKind::letter), ++i;
        else if (c == '+' || c == '-' || c == '=' || c == '<' || c == '>') m.appendPosition(uint8_t(c), eqKind::op), ++i;
        else m.appendPosition(uint8_t(c), eqKind::other), ++i;
    }
}

inline std::vector<uint8_t> eqTapeOf(cEqModel& m) {
    cTape out;
    writeEquationTape(out, m);
    return {out.buffer(), out.buffer() + out.position()};
}

