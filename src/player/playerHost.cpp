/*
 * Gives a run its surroundings on a console. Draft text goes to the stream given at construction,
 * message boxes answer without waiting, and file dialogs and menus come back as cancelled. Input
 * text is split into lines once, by load or setText, and lineText then serves them by index.
 */
#include "player/playerHost.h"


void cStdoutDocument::appendProgramText(const char* text, size_t length) {
    if (text && length) std::fwrite(text, 1, length, out_);
}

int cConsoleDialogs::messageBox(int kind, const cString& caption, const cString& text) {
    (void)caption;
    std::fprintf(stderr, "%s\n", text.c_str());
    // The default button: OK, or Yes for the question boxes.
    return kind == 3 || kind == 4 ? 6 : 1;
}

bool cConsoleDialogs::inputDialog(const cString& prompt, const cString& defaultText, cString* answer) {
    (void)prompt;
    (void)defaultText;
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(char(c));
    }
    // End of input before the first character counts as a cancelled dialog, while an empty line is
    // a valid empty answer.
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    *answer = cString(line.data(), line.size());
    return true;
}

cString cConsoleDialogs::fileDialog(bool, const cString&, const cString&, const cString*, int) { return cString(); }

int cConsoleDialogs::popupMenu(int, int, const cString*, int) { return -1; }

void cFileLines::setText(const std::string& text) {
    lines_.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(std::move(line));
        // For "a\n" start becomes 2, the text's size, so no empty line follows the last line feed;
        // "a\n\nb" gives three lines.
        start = end + 1;
    }
}

outsideFile cFileLines::load(const char* path) {
    std::string text;
    const outsideFile why = readOutsideFile(path, text);
    // A failed read keeps the lines held before.
    if (why == outsideFile::ok) setText(text);
    return why;
}

const char* cFileLines::lineText(int32_t line, int32_t* length) const {
    if (line < 0 || size_t(line) >= lines_.size()) {
        *length = 0;
        return "";
    }
    *length = int32_t(lines_[size_t(line)].size());
    return lines_[size_t(line)].c_str();
}
