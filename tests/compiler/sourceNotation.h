// Test helper: program text in a readable line notation, turned into the lines the program
// editor holds. Each line may start with marker pairs, outermost first: '+' (active block) or
// '-' (commented-out block), then '{' first line, '|' inside, '}' last line, '=' one-line block.
//   "IF c THEN\n+{x = 1\n+}y = 2\nELSE z = 3"
#pragma once
#include <vector>

#include "compiler/textSource.h"
#include "platform/cString.h"

inline cString rawProgramLine(const std::string& line) {
    cString raw;
    size_t i = 0;
    while (i + 1 < line.size() && (line[i] == '+' || line[i] == '-')) {
        char m = line[i + 1];
        int code = m == '{' ? 20 : m == '|' ? 18 : m == '}' ? 21 : m == '=' ? 19 : 0;
        if (!code) break;
        raw.append(char(line[i] == '+' ? 16 : 17));
        raw.append(char(code));
        i += 2;
    }
    raw.append(line.data() + i, line.size() - i);
    return raw;
}

inline std::vector<cString> programLines(const std::string& text) {
    std::vector<cString> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(rawProgramLine(text.substr(start, nl - start)));
        start = nl + 1;
    }
    return lines;
}

// A character source over the notation; every line of `text` is one program line.
class cNotationSource : public cTextCharSource {
public:
    explicit cNotationSource(const std::string& text) : cTextCharSource(programLines(text)) {}
};
