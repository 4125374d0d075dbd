/*
 * Collects compiler messages in one vector, using two stored boundaries to find where the next
 * error or warning belongs. An add call inserts an entry with its prefix and makes it current; the
 * append calls then extend that entry until another add call takes over. A message's pieces must
 * therefore be appended before the next message is opened.
 */
#include "compiler/messageSink.h"

#include <cinttypes>
#include <cstdio>

#include "util/paneLines.h"

cString messagePrefix(cMessageKind kind, const cSourceModule* module, int32_t shownLine) {
    const cPaneLine line = kind == cMessageKind::error     ? cPaneLine::error
                           : kind == cMessageKind::warning ? cPaneLine::warning
                                                           : cPaneLine::notice;
    return paneLinePrefix(line, module && module->hasParentModule() ? module->moduleName() : cString(), shownLine);
}

void cMessageLog::open(size_t at, cMessageKind kind, int32_t sourceLine, int32_t shownLine, int32_t column,
                       int16_t helpId, const cSourceModule* module) {
    // The entry's text starts as the prefix, and the body is appended to it.
    Entry e{messagePrefix(kind, module, shownLine), kind, sourceLine, column, helpId, module};
    entries_.insert(entries_.begin() + long(at), std::move(e));
    // An index, not a pointer, since an insertion can move the entries in memory.
    current_ = long(at);
}

void cMessageLog::addError(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                           const cSourceModule* module) {
    open(errorCount_, cMessageKind::error, sourceLine, shownLine, column, helpId, module);
    ++errorCount_;
    // warningEnd_ counts from the start of the vector, so an error shifts it too: with 2 errors
    // and 1 warning, a new error goes to index 2 and warningEnd_ becomes 4.
    ++warningEnd_;
}

void cMessageLog::addWarning(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                             const cSourceModule* module) {
    open(warningEnd_, cMessageKind::warning, sourceLine, shownLine, column, helpId, module);
    ++warningEnd_;
}

void cMessageLog::addNotice(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                            const cSourceModule* module) {
    open(entries_.size(), cMessageKind::notice, sourceLine, shownLine, column, helpId, module);
}

cMessageSink& cMessageLog::appendText(const char* text) {
    // Before the first message, or after clear(), current_ is -1 and the text is dropped.
    if (text && current_ >= 0) entries_[size_t(current_)].text.append(text);
    return *this;
}

cMessageSink& cMessageLog::appendChar(char c) {
    if (current_ >= 0) entries_[size_t(current_)].text.append(c);
    return *this;
}

cMessageSink& cMessageLog::appendLong(int32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%" PRId32, value);
    return appendText(buf);
}

cString cMessageLog::text() const {
    cString all;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i) all.append('\n');
        all.append(entries_[i].text);
    }
    return all;
}

void cMessageLog::clear() {
    entries_.clear();
    errorCount_ = warningEnd_ = 0;
    current_ = -1;
}
