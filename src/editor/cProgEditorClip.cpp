// Copy, Cut and Paste of the program editor: the private "Cavorin-Editor" format, which keeps
// blocks, their comment flags and folds, beside plain text. A private paste is checked whole
// before anything is inserted; data that does not hold together is pasted as plain text. The
// program text makes the paste's edits; the editor adds the folds, places the caret and keeps
// the undo step.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/cProgEditor.h"
#include "platform/clip/zClipboard.h"
#include "platform/core/zApp.h"
#include "platform/heap.h"
#include "platform/messageBox.h"
#include "platform/win/zMessageBox.h"
#include "platform/byteOrder.h"
#include "util/text/markerPrefix.h"

namespace {

constexpr uint8_t foldRecord = cProgramText::clipFoldRecord;

uint32_t privateFormat() {
    static const uint32_t format = zClipboard::registerFormat("Cavorin-Editor");
    return format;
}

void inform(const char* text) {
    zWindow* owner = zApp::instance() ? zApp::instance()->mainFrame() : nullptr;
    zMessageBox::show(owner, text, "Editor", mbOk | mbIconInformation);
}

// Whether private data holds together: fold records whole and hiding lines the data has, every
// flag followed by a first-line or one-line marker, no block closed that was not opened, no
// other control byte. Nothing past the data is read.
bool privateDataSound(const uint8_t* d, size_t n) {
    int64_t linesLeft = 1;
    for (size_t i = 0; i < n; ++i)
        if (d[i] == '\n' && i + 1 < n) ++linesLeft;
    int32_t depth = 0;
    bool lineStart = true;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = d[i];
        if (c > markLast && c != foldRecord) {
            lineStart = false;
            continue;
        }
        switch (c) {
            case '\n':
                --linesLeft;
                lineStart = true;
                break;
            case foldRecord: {
                if (!lineStart || n - i - 1 < 4) return false;
                const int32_t hidden = le::loadI32(d + i + 1);
                if (hidden < 1 || hidden >= linesLeft) return false;
                i += 4;
                break;
            }
            case markActive:
            case markCommented:
                if (i + 1 >= n || (d[i + 1] != markFirst && d[i + 1] != markOneLine)) return false;
                if (d[i + 1] == markFirst) ++depth;
                ++i;
                lineStart = false;
                break;
            case markLast:
                if (depth < 1) return false;
                --depth;
                lineStart = false;
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

bool cProgEditor::canPaste() {
    if (!clipboard_) return false;
    if (plainText_) return clipboard_->hasText();
    return clipboard_->has(privateFormat()) || clipboard_->hasText();
}

void cProgEditor::copy() {
    if (!hasSelection()) return;
    if (!clipboard_) {
        beep();
        return;
    }
    clipboard_->empty();
    const int32_t count = text().lineCount();
    const int32_t l1 = selStartLine_;
    int32_t l2 = std::min(selEndLine_, count - 1), c2 = selEndLine_ >= count ? storedLength(l2) + 1 : selEndCol_;
    if (l2 > l1 && c2 <= prefixLength(l2)) {
        // Nothing of the last line's text: the copy ends with the line before and its line end.
        --l2;
        c2 = storedLength(l2) + 1;
    }
    int32_t from = 0, to = 0;
    selectedColumns(l1, from, to);
    // Lines past the first are whole to their ends, a folded head too.
    to = l1 == l2 ? std::min(to, c2) : storedLength(l1) + 1;
    if (!plainText_ && from > 0 && byteAt(l1, from) >= markInside && byteAt(l1, from) <= markLast) --from;
    const int32_t level = blockLevel_;

    // How many lines fit the 32-bit size the clipboard's data may have.
    int64_t estimate = int64_t(to) - from + 2;
    int32_t last = l1;
    bool cut = false;
    for (int32_t l = l1 + 1; l <= l2; ++l) {
        estimate += (l == l2 ? c2 : storedLength(l)) + 2 - level + (fold_.hiddenCount(l) ? 5 : 0);
        if (estimate > 2147483647) {
            cut = true;
            break;
        }
        last = l;
    }
    if (cut) {
        l2 = last;
        c2 = storedLength(l2) + 1;
    }

    auto slice = [&](int32_t l, int32_t a, int32_t b) {
        const int32_t len = storedLength(l);
        a = std::max(a, 0), b = std::min(b, len);
        const char* p = len > 0 ? text().lineText(l, 0) : nullptr;
        return p && b > a ? std::string(p + a, size_t(b - a)) : std::string();
    };
    auto foldBytes = [&](std::string& out, int32_t l) {
        uint8_t b[5] = {foldRecord};
        le::storeI32(b + 1, fold_.hiddenCount(l));
        out.append(reinterpret_cast<const char*>(b), 5);
    };

    if (!plainText_) {
        std::string data;
        const int32_t p = prefixLength(l1);
        const int32_t len1 = storedLength(l1);
        const bool endIncluded = to > len1;
        if (fold_.hiddenCount(l1) && from < p && (l2 > l1 || to >= p)) foldBytes(data, l1);
        if (from < p) {
            const uint8_t innermost = byteAt(l1, p - 1);
            for (int32_t k = from; k + 1 < p; k += 2) {
                data += char(byteAt(l1, k));
                data += char(k + 2 == p && (innermost == markOneLine || innermost == markLast) ? markOneLine : markFirst);
            }
        }
        data += slice(l1, std::max(from, p), std::min(to, len1));
        if (endIncluded && (l2 > l1 || from >= p)) data += '\n';
        for (int32_t l = l1 + 1; l <= l2; ++l) {
            const int32_t pl = prefixLength(l), len = storedLength(l);
            const bool lastLine = l == l2;
            if (fold_.hiddenCount(l) && (!lastLine || c2 >= pl)) foldBytes(data, l);
            int32_t g = level;
            if (pl > level) {
                const uint8_t m = byteAt(l, pl - 1);
                g = m == markFirst || m == markOneLine ? pl - 2 : m == markLast ? pl - 1 : pl;
            }
            if (!lastLine) {
                data += slice(l, g, len);
                data += '\n';
            } else {
                data += slice(l, g, std::min(c2, len));
                if (c2 > len && pl <= level) data += '\n';
            }
        }
        clipboard_->setData(privateFormat(), data.data(), data.size());
        pasteStateChanged();
    }

    std::string plain;
    const int32_t p1 = prefixLength(l1), len1 = storedLength(l1);
    plain += slice(l1, std::max(p1, from), std::min(len1, to));
    if (to > len1) plain += "\r\n";
    for (int32_t l = l1 + 1; l <= l2; ++l) {
        const int32_t len = storedLength(l);
        const int32_t start = std::max(prefixLength(l), level);
        if (l < l2) {
            plain += slice(l, start, len) + "\r\n";
        } else {
            plain += slice(l, start, std::min(c2, len));
            if (c2 > len) plain += "\r\n";
        }
    }
    clipboard_->setText(plain.c_str());
    if (cut) inform("Text is too long!\nOnly part of it copied to clipboard.");
}

void cProgEditor::cut() {
    copy();
    deleteSelection();
}

void cProgEditor::paste() {
    if (!clipboard_) {
        beep();
        return;
    }
    if (!hasSelection()) {
        if (!plainText_ && caretLine_ < text().lineCount() && fold_.hiddenCount(caretLine_) != 0) {
            warn("Unfold block before inserting");
            return;
        }
    } else {
        deleteSelection();
    }
    int32_t line = caretLine_, col = caretColumn_;
    if (line >= text().lineCount() && !cTextEditor::insertLine(text().lineCount(), nullptr, 0)) return;
    const int32_t p = prefixLength(line);
    if (col < p) {
        beep();
        return;
    }
    endUndoStep();
    const int32_t startLine = line, startCol = col;
    cPasteOutcome pasted;

    bool done = false;
    uint32_t n = 0;
    uint8_t* data = !plainText_ && clipboard_->has(privateFormat()) ? clipboard_->getData(privateFormat(), &n) : nullptr;
    if (data && n == 0) {
        globalFree(data);
        return;
    }
    // A paste cut short by a failed insertion keeps what went in.
    if (data && privateDataSound(data, n)) {
        done = true;
        program_->pasteClipForm(line, col, data, n, pasted);
    }
    if (data) globalFree(data);
    if (!done) {
        char* text = clipboard_->getText();
        if (text) {
            program_->pastePlainText(line, col, text, pasted);
            globalFree(text);
        }
    }
    for (const auto& [head, count] : pasted.folds) fold_.addBlock(head, count);
    syncScrollRange();
    // A paste that stops on a line of a folded block puts the caret a line further down.
    if (!pasted.endedWithBreak && !plainText_ && fold_.contains(line)) {
        ++line;
        col = prefixLength(line);
    }
    invalidate(true);
    setCaret(fold_.realToVisible(line), col);
    pushUndoStep(startLine, startCol, caretLine_, caretColumn_);
    endUndoStep();
    if (pasted.truncated) inform("Long line(s) truncated");
}
