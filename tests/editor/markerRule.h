// The program editor's marker prefixes in the tests' block notation ("+{", "+|", "+}", "+=",
// "-{" ...), and the rule every edit keeps: each line's prefix is a run of well-formed levels,
// only the innermost carries the line's own block event, and every block opened is closed at
// its own level.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One stored line in the notation.
inline std::string markerNotation(const char* p, int32_t n) {
    std::string s;
    int32_t i = 0;
    for (; p && i + 1 < n && (p[i] == 16 || p[i] == 17) && p[i + 1] >= 18 && p[i + 1] <= 21; i += 2) {
        s += p[i] == 16 ? '+' : '-';
        s += "|={}"[p[i + 1] - 18];
    }
    return s + std::string(p ? p + i : "", size_t(n > i ? n - i : 0));
}

// Empty when the lines keep the rule, else where they break it first.
inline std::string markerRuleBroken(const std::vector<std::string>& lines) {
    std::vector<char> open;  // flags of the open blocks, outermost first
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        size_t k = 0;
        while (k + 1 < l.size() && (l[k] == '+' || l[k] == '-') && std::string("|={}").find(l[k + 1]) != std::string::npos)
            k += 2;
        const size_t depth = k / 2;
        for (size_t i = 0; i < depth; ++i) {
            const char flag = l[2 * i], mark = l[2 * i + 1];
            const bool innermost = i + 1 == depth;
            if (!innermost || mark == '|' || mark == '}') {
                if (mark != '|' && !(innermost && mark == '}')) return "line " + std::to_string(n) + ": outer level not |";
                if (i >= open.size() || open[i] != flag) return "line " + std::to_string(n) + ": no open block";
            }
        }
        if (depth == 0) {
            if (!open.empty()) return "line " + std::to_string(n) + ": outside an open block";
            continue;
        }
        const char flag = l[k - 2], mark = l[k - 1];
        if (mark == '{' || mark == '=') {
            if (open.size() != depth - 1) return "line " + std::to_string(n) + ": opens at the wrong depth";
            if (mark == '{') open.push_back(flag);
        } else {
            if (open.size() != depth) return "line " + std::to_string(n) + ": continues at the wrong depth";
            if (mark == '}') open.pop_back();
        }
    }
    return open.empty() ? "" : "blocks left open";
}

// True when line `head` opens a block at some level whose last line lies `hidden` lines below:
// what a folded block must hide.
inline bool foldFitsABlock(const std::vector<std::string>& lines, int32_t head, int32_t hidden) {
    if (head < 0 || size_t(head) >= lines.size()) return false;
    const std::string& h = lines[size_t(head)];
    for (size_t m = 1; m < h.size() && (h[m - 1] == '+' || h[m - 1] == '-'); m += 2) {
        if (h[m] != '{') continue;
        size_t last = size_t(head) + 1;
        while (last < lines.size() && !(lines[last].size() > m && lines[last][m] == '}')) ++last;
        if (last - size_t(head) == size_t(hidden)) return true;
    }
    return false;
}

inline std::string joinedLines(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
    return s;
}
