// Equation tape reading and writing, the new equation and the structural check.
#include "equation/eqModel.h"

#include "equation/cEqTemplates.h"

namespace {
// Equations are stored as two parallel byte lines plus attribute runs, and this code creates them,
// moves them to and from a tape and checks their structure. Reading only restores the data; the
// check then walks the kinds with a recursive parser, in which boxes and template instances
// alternate. A model read from a tape should pass that check before anything walks it, since
// reading does not compare the runs with the length or test the nesting.
constexpr int rowsTemplate = 1;
constexpr int firstContour = 23, lastContour = 25;
constexpr int arrayTemplate = 29, smallArrayTemplate = 30;

// pos is the shared cursor: box and instance each start on an opener and, on success, leave it
// just past the matching closer.
struct parser {
    cEqModel& m;
    int pos = 0;

    uint8_t kind(int p) const { return m.kinds[size_t(p)]; }
    bool isTemplateKind(uint8_t k) const { return k >= eqKind::firstTemplate && k <= eqKind::unknownTemplateEnd && k < eqKind::op; }

    // A box or row: opener, characters and template instances, closer.
    bool box(int depth) {
        // Depth is tested before going deeper, which bounds the recursion however many openers the
        // lines hold.
        if (depth > eqLimit::maxDepth || pos >= m.length() || kind(pos) != eqKind::opener) return false;
        ++pos;
        while (pos < m.length()) {
            const uint8_t k = kind(pos);
            if (k == eqKind::closer) { ++pos; return true; }
            if (k == eqKind::opener) {
                // Inside a box an opener can only start a template instance; a box directly within
                // a box is refused.
                if (!instance(depth + 1)) return false;
            } else if (k >= eqKind::op && k <= eqKind::tab) {
                ++pos;
            } else {
                return false;
            }
        }
        // The line ended before the closer was found.
        return false;
    }
    // A template instance: opener, template character, data bytes, boxes, closer.
    bool instance(int depth) {
        if (depth > eqLimit::maxDepth || pos + 1 >= m.length() || kind(pos) != eqKind::opener) return false;
        const uint8_t k = kind(pos + 1);
        if (!isTemplateKind(k)) return false;
        const int id = k - eqKind::templateBase;
        const int at = pos + 1;
        pos += 2;
        int boxes = eqTemplateBoxes(id);
        if (boxes == -2) {
            // Arrays carry their row and column counts in two data positions: bytes 2 and 3 call
            // for exactly 6 boxes.
            if (pos + 1 >= m.length() || kind(pos) != eqKind::data || kind(pos + 1) != eqKind::data) return false;
            const int rows = m.chars[size_t(pos)], cols = m.chars[size_t(pos + 1)];
            if (rows < 1 || rows > eqLimit::maxArrayDim || cols < 1 || cols > eqLimit::maxArrayDim) return false;
            boxes = rows * cols;
            pos += 2;
        }
        if (id >= firstContour && id <= lastContour) {
            // The count is read as a signed byte, so 200 becomes -56 and is raised to 1, while 11
            // is lowered to 10.
            const int8_t n = int8_t(m.chars[size_t(at)]);
            if (n < eqLimit::minContour) m.chars[size_t(at)] = eqLimit::minContour;
            if (n > eqLimit::maxContour) m.chars[size_t(at)] = eqLimit::maxContour;
        }
        int made = 0;
        while (pos < m.length() && kind(pos) == eqKind::opener) {
            if (!box(depth + 1)) return false;
            ++made;
        }
        if (pos >= m.length() || kind(pos) != eqKind::closer) return false;
        ++pos;
        // With -1 one box or more will do; any other count must match exactly, so a template with
        // 0 boxes accepts none.
        return boxes == -1 ? made >= 1 : made == boxes;
    }
};

template <class T>
bool covers(const cRunLen<T>& r, int n) {
    // Attributes are looked up by position, so a run shorter or longer than the lines does not fit
    // them.
    return r.length() == n;
}
}  // namespace

int eqTemplateBoxes(int id) { return cEqTemplates::at(id).boxes; }

bool cEqModel::appendPosition(uint8_t ch, uint8_t kind) {
    const int at = length();
    chars.push_back(ch);
    kinds.push_back(kind);
    // The chain stops at the first insertion that fails. The two lines have grown by then, so
    // after false some runs can be shorter than the lines.
    bool ok = inkTopRun.insertRun(at, 0, 1) && inkCentreRun.insertRun(at, 0, 1) && nudgeXRun.insertRun(at, 0, 1) &&
              nudgeYRun.insertRun(at, 0, 1) && sizeRun.insertRun(at, 100, 1) && fontRun.insertRun(at, -1, 1) &&
              styleRun.insertRun(at, 1, 1) && textModeRun.insertRun(at, 0, 1);
    for (auto& h : hatRuns) ok = ok && h.insertRun(at, 0, 1);
    return ok;
}

bool cEqModel::makeEmpty(cEqModel& m) {
    // Appends to whatever m holds, so m has to be empty. The check follows the five positions like
    // this: the instance starts at 0, its one box takes 2 and 3, and the closer at 4 leaves the
    // cursor at 5, the length.
    return m.appendPosition(eqKind::opener, eqKind::opener) &&
           m.appendPosition(1, uint8_t(eqKind::templateBase + rowsTemplate)) &&
           m.appendPosition(eqKind::opener, eqKind::opener) && m.appendPosition(eqKind::closer, eqKind::closer) &&
           m.appendPosition(eqKind::closer, eqKind::closer);
}

void writeEquationTape(cTape& tape, cEqModel& m) {
    // The two low bits are rebuilt from the separate options and the others kept: flags 7 with
    // automatic spacing off and inherited size on become 6.
    m.optionFlags = uint8_t((m.optionFlags & ~3u) | (m.autoSpacing ? 1u : 0u) | (m.inheritBaseSize ? 2u : 0u));
    const int32_t n = m.length();
    putI32(tape, n);
    if (n) {
        tape.write(m.chars.data(), size_t(n));
        tape.write(m.kinds.data(), size_t(n));
    }
    // The order and width of these fields are the tape's format; readEquationTape must take them
    // back in the same sequence.
    m.nudgeXRun.writeAll(tape);
    m.nudgeYRun.writeAll(tape);
    m.sizeRun.writeAll(tape);
    m.fontRun.writeAll(tape);
    m.styleRun.writeAll(tape);
    m.textModeRun.writeAll(tape);
    for (auto& h : m.hatRuns) h.writeAll(tape);
    putI16(tape, m.baseSize);
    putI16(tape, m.lineSpacing);
    putI8(tape, m.zoom);
    putU8(tape, m.optionFlags);
    putI8(tape, m.uprightLength);
    putI16(tape, m.standardFont);
    putI16(tape, m.greekFont);
}

bool readEquationTape(cTape& tape, cEqModel& m) {
    int32_t n = 0;
    getI32(tape, n);
    // The length is trusted only as far as the bytes on the tape can back it.
    if (!tape.good() || n < 0 || n > eqLimit::maxPositions || uint64_t(n) * 2 > tape.remaining()) {
        tape.setFailed();
        return false;
    }
    m.chars.resize(size_t(n));
    m.kinds.resize(size_t(n));
    if (n) {
        tape.read(m.chars.data(), size_t(n));
        tape.read(m.kinds.data(), size_t(n));
    }
    m.nudgeXRun.readAll(tape);
    m.nudgeYRun.readAll(tape);
    m.sizeRun.readAll(tape);
    m.fontRun.readAll(tape);
    m.styleRun.readAll(tape);
    m.textModeRun.readAll(tape);
    for (auto& h : m.hatRuns) h.readAll(tape);
    getI16(tape, m.baseSize);
    getI16(tape, m.lineSpacing);
    getI8(tape, m.zoom);
    getU8(tape, m.optionFlags);
    getI8(tape, m.uprightLength);
    getI16(tape, m.standardFont);
    getI16(tape, m.greekFont);
    m.autoSpacing = m.optionFlags & 1;
    m.inheritBaseSize = (m.optionFlags >> 1) & 1;
    // The ink caches are not on the tape, so they are refilled with n zeros; otherwise their
    // length would fail the check.
    m.inkTopRun.removeRange(0, m.inkTopRun.length());
    m.inkCentreRun.removeRange(0, m.inkCentreRun.length());
    m.inkTopRun.insertRun(0, 0, n);
    m.inkCentreRun.insertRun(0, 0, n);
    return tape.good();
}

bool eqModelIsValid(cEqModel& m) {
    const int n = m.length();
    // The parser bounds its cursor by the length of chars but indexes kinds, so equal sizes must
    // be established first.
    if (m.kinds.size() != m.chars.size() || n > eqLimit::maxPositions) return false;
    if (!(m.zoom == 1 || m.zoom == 2 || m.zoom == 4)) return false;
    if (m.baseSize < 1 || m.baseSize > eqLimit::maxBaseSize) return false;
    bool runs = covers(m.inkTopRun, n) && covers(m.inkCentreRun, n) && covers(m.nudgeXRun, n) &&
                covers(m.nudgeYRun, n) && covers(m.sizeRun, n) && covers(m.fontRun, n) && covers(m.styleRun, n) &&
                covers(m.textModeRun, n);
    for (auto& h : m.hatRuns) runs = runs && covers(h, n);
    if (!runs) return false;
    // Root: opener, the rows template's character, rows, closer, and nothing after it.
    if (n < 5 || m.kinds[1] != eqKind::templateBase + rowsTemplate) return false;
    parser p{m};
    // Ending exactly at n refuses anything that follows the root's closer.
    return p.instance(0) && p.pos == n;
}
