// A program text's compact stored form, read with its prefixes made sound, and the check and
// repair of the prefixes.
#include <string>
#include <vector>

#include "editor/cProgramText.h"
#include "util/cFileStream.h"
#include "util/text/compactText.h"
#include "util/text/markerPrefix.h"

// A plain text has no stored form of its own: it is imported and exported.
int cProgramText::read(cFileStream& fs) { return readCompact(fs) ? 1 : 0; }
int cProgramText::write(cFileStream& fs) { return writeCompact(fs) ? 1 : 0; }

// A plain text, or a stream whose status is already non-zero, is refused before anything is
// written.
bool cProgramText::writeCompact(cFileStream& fs) {
    if (plainText_ || fs.status() != 0) return false;
    return writeCompactLines(fs, lineCount(), [this](int32_t line, int32_t& length) {
        // The stream's own length: folding plays no part in what is stored.
        length = storedLength(line);
        // An empty line is passed as a null pointer with length 0, so lineText is not asked for a
        // character that is not there.
        return length > 0 ? reinterpret_cast<const unsigned char*>(lineText(line, 0)) : nullptr;
    });
}

bool cProgramText::readCompact(cFileStream& fs) {
    if (plainText_ || fs.status() != 0) return false;
    // Loading leaves nothing to undo.
    cOpManager& ops = opManager();
    // Recording stays off over both the load and the repair. No return lies between here and
    // resumeRecording, so a failed read switches it on again too.
    ops.suspendRecording();
    int32_t next = 0;
    const bool good = readCompactLines(
        fs, lineLengthLimit(),
        [&](int32_t count) {
            // The lines read go in from index 0, so a lone empty line already in the text would be
            // pushed down and remain as an extra last line. With a count of 0 it is kept.
            if (count > 0 && lineCount() == 1 && storedLength(0) == 0) deleteLineAsIs(0);
        },
        [&](const char* text, int32_t length) {
            return insertLineAsIs(next++, length > 0 ? text : nullptr, length) != 0;
        });
    // Damaged prefixes would mislead every later edit: they are made sound at once.
    if (good) repairPrefixes();
    ops.resumeRecording();
    return good;
}

bool cProgramText::readStored(cFileStream& fs, bool& changedSinceCompile) {
    uint8_t flags = 0;
    if (!readSectionHead(fs, flags)) return false;
    // The text is emptied only once the section head has been read, so a bad head leaves it as it
    // was. A failure after this point does not bring the old text back.
    clear();
    if (!read(fs)) return false;
    changedSinceCompile = (flags & sectionChangedSinceCompile) != 0;
    return true;
}

bool cProgramText::writeStored(cFileStream& fs, bool changedSinceCompile) {
    return writeSection(fs, changedSinceCompile ? sectionChangedSinceCompile : 0);
}

// Replays the prefixes from the top, with the number of open blocks in open and their flags in a
// stack. For one block, the first line has one pair with open at 0, its inner lines one pair with
// open at 1, and its last line brings open back to 0.
bool cProgramText::prefixesSound() {
    int32_t open = 0;
    const int32_t count = lineCount();
    std::vector<uint8_t> flags;
    for (int32_t l = 0; l < count; ++l) {
        const int32_t p = prefixLength(l);
        if (p % 2) return false;
        const int32_t k = p / 2;
        for (int32_t i = 0; i < k; ++i) {
            const uint8_t f = byteAt(l, 2 * i), m = byteAt(l, 2 * i + 1);
            if ((f != markActive && f != markCommented) || m < markInside) return false;
            // Only the innermost pair may carry a block event; the pairs outside it must say
            // inside.
            if (i + 1 < k && m != markInside) return false;
            // A pair that continues an open block must repeat the flag the block began with. The
            // innermost pair of an opening line belongs to a new block and is exempt.
            if (i < int32_t(flags.size()) && (i + 1 < k || m == markInside || m == markLast) && flags[size_t(i)] != f)
                return false;
        }
        if (k == 0) {
            if (open) return false;
            continue;
        }
        const uint8_t m = byteAt(l, p - 1);
        if (m == markFirst || m == markOneLine) {
            // An opening line has one pair more than there are open blocks: inside one block it
            // needs k of 2. A one-line block leaves the stack alone, as it ends where it begins.
            if (open != k - 1) return false;
            if (m == markFirst) flags.push_back(byteAt(l, p - 2)), ++open;
        } else {
            if (open != k) return false;
            if (m == markLast) flags.pop_back(), --open;
        }
    }
    return open == 0;
}

void cProgramText::repairPrefixes() {
    if (plainText_ || prefixesSound()) return;
    // Each line keeps its block event where the open blocks allow it; other prefixes are made
    // to continue the open blocks, and blocks still open at the end are closed.
    std::vector<uint8_t> open;
    auto rewrite = [&](int32_t l, int32_t oldPrefix, const std::string& prefix) {
        if (oldPrefix > 0) cTextStream::deleteChars(l, 0, oldPrefix);
        if (!prefix.empty()) insertChars(l, 0, prefix.data(), int32_t(prefix.size()));
    };
    auto continuing = [&](uint8_t innermost) {
        std::string s;
        for (size_t i = 0; i < open.size(); ++i) {
            s += char(open[i]);
            s += char(i + 1 == open.size() ? innermost : uint8_t(markInside));
        }
        return s;
    };
    for (int32_t l = 0; l < lineCount(); ++l) {
        int32_t p = prefixLength(l);
        int32_t pairs = 0;
        // Counting stops at the first pair that is incomplete or has a bad flag or marker, so only
        // the sound leading pairs decide the line's event.
        while (pairs * 2 + 1 < p && (byteAt(l, 2 * pairs) == markActive || byteAt(l, 2 * pairs) == markCommented) &&
               byteAt(l, 2 * pairs + 1) >= markInside)
            ++pairs;
        const uint8_t event = pairs > 0 ? byteAt(l, 2 * pairs - 1) : 0;
        const uint8_t flag = pairs > 0 ? byteAt(l, 2 * pairs - 2) : uint8_t(markActive);
        std::string prefix;
        if (event == markFirst || event == markOneLine) {
            prefix = continuing(markInside) + char(flag) + char(event);
            if (event == markFirst) open.push_back(flag);
        } else if (!open.empty()) {
            const uint8_t m = event == markLast ? markLast : markInside;
            prefix = continuing(m);
            if (m == markLast) open.pop_back();
        }
        // Only a line whose prefix differs is touched.
        if (prefix != prefixOf(l, p)) rewrite(l, p, prefix);
    }
    // Each round closes the innermost block. With two open and a last line inside both, its marker
    // becomes markLast; in the next round its 4 prefix bytes no longer match one open block, so a
    // line with a 2-byte closing prefix is added.
    while (!open.empty()) {
        const int32_t last = lineCount() - 1;
        const int32_t p = prefixLength(last);
        if (p == int32_t(open.size()) * 2 && byteAt(last, p - 1) == markInside) {
            setMarkerByte(last, p - 1, markLast);
        } else {
            const std::string closing = continuing(markLast);
            insertLineAsIs(last + 1, closing.data(), int32_t(closing.size()));
        }
        open.pop_back();
    }
}
