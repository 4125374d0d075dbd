// RTF export: the document's prologue, tables and page setup, its header and footer groups
// and its body, each paragraph with the words that take the RTF reader from its state to the
// paragraph's attributes and the paragraph's in-band codes turned into RTF.
#include <cstdio>
#include <cstring>

#include "docmodel/catalogueFontFacts.h"
#include "docmodel/inbandCodes.h"
#include "docmodel/rtfWords.h"
#include "doceditor/cDocLayout.h"
#include "doceditor/docExport.h"
#include "objects/cObject.h"
#include "objects/cObjectList.h"
#include "objects/objectFactory.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
// Output lines are broken after a code or blank once they pass this many characters.
constexpr uint32_t rtfLineLength = 200;
// A file export hands the tape to the file between paragraphs once it holds this much.
constexpr uint32_t spillSize = 1u << 18;

// The format must take exactly one int and its text must fit in 31 characters, because snprintf
// returns the full length even when it cuts the text. The longest format used here, "Figure %d",
// needs at most 18.
void printNumber(cTape& out, const char* format, int n) {
    char b[32];
    const int len = std::snprintf(b, sizeof b, format, n);
    out.write(b, size_t(len));
}

// The end of a code reaching to its NUL: the position after the NUL, or the paragraph's end.
int32_t pastNul(const cParaView& para, int32_t pos) {
    while (pos < para.length && para.text[pos] != 0) ++pos;
    // With a NUL at 6 the result is 7. Without one it is para.length, which ends the caller's
    // loop.
    return pos < para.length ? pos + 1 : para.length;
}

// A line of its own for what follows unless the current RTF line is empty.
void breakLineIfUsed(cTape& out, cRtfWriterState& state) {
    // It leaves state.lineStart alone, so a caller has to set it after writing its own closing
    // newline, as the anchor and equation cases do.
    if (out.position() > state.lineStart) rtf::text(out, "\n");
}

// Equations and numbers stay within the running text. The anchor case puts other objects on RTF
// lines of their own.
bool objectKeepsLine(cObject& object) {
    const uint8_t id = object.typeId();
    return id == objectTypeEquation || id == objectTypeNumber;
}
}  // namespace

// A kind with its own numbered writer does the whole job. Otherwise the object's plain RTF is
// followed by the number, so 3 adds " (3)". The result is nonzero only if the object was written
// and the tape has no error.
int32_t writeNumberedEquationRtf(cObject& equation, cTape& out, int32_t number) {
    const cObjectKind* kind = findObjectKind(equation.typeId());
    if (kind && kind->writeNumberedRtf) return kind->writeNumberedRtf(equation, out, number);
    const int32_t written = equation.writeRtf(out);
    printNumber(out, " (%d)", number);
    return written && out.status() == 0;
}

// The state says what the RTF reader currently has in force, and it carries over from one
// paragraph to the next so that only differences are written. Whatever word is written here must
// therefore be matched in the state, or later paragraphs start from a wrong basis. A false result
// means the tape failed.
bool writeParagraphRtf(const cParaView& para, cTape& out, cObjectList& objects, const cStyleTable& styles,
                       cRtfWriterState& state) {
    if (!para.spec) return out.status() == 0;
    const int32_t styleIndex = para.spec->style < styles.count() ? para.spec->style : 0;
    const cStyleAttr& style = styles.style(styleIndex);
    const cStyleAttr& base = styles.defaultStyle();
    // These are copies: filling in the style's values must not change the paragraph's own spec.
    cParaAttr paraAttr = para.spec->para;
    paraAttr.inheritFrom(style.para);
    cCharAttr chr = para.spec->chr;
    resolveCharAttr(chr, style);
    // Set anew for each paragraph, because the section writer may have emptied the tape since the
    // last one and an older position would no longer fit.
    state.lineStart = out.position();

    // Under an unchanged style, paragraph and character attributes are reset separately, and only
    // where the step from the current state needs it. After a reset word the state must go back to
    // the base, since the attribute writers below work from it.
    if (styleIndex == state.style) {
        if (paraAttr.needsReset(state.para, base.para)) {
            rtf::text(out, "\\pard");
            state.para = base.para;
        }
        if (charAttrNeedsReset(chr, state.chr, base.chr)) {
            rtf::text(out, "\\plain");
            state.chr = base.chr;
        }
    } else {
        state.style = styleIndex;
        // A new style resets both sets of attributes. Style 0 gets no \s word, as \pard has
        // already left the reader without another style.
        rtf::text(out, "\\pard\\plain");
        if (styleIndex != 0) rtf::word(out, "\\s", styleIndex);
        state.para = base.para;
        state.chr = base.chr;
    }
    paraAttr.writeRtf(out, state.para);
    writeCharAttrRtf(chr, out, state.chr);
    state.para = paraAttr;
    state.chr = chr;
    // The blank ends the last control word; without it a following letter or digit would be read
    // as part of that word. If no word was written, a blank would count as text, hence the test.
    if (out.position() > state.lineStart) rtf::text(out, " ");

    // Format codes only change the pending record; it is announced before the next byte that
    // is not a format code.
    cCharAttr pending = state.chr;
    // Codes at the paragraph's end with no text after them are never announced. That is
    // consistent, because state.chr then still holds what the reader was last told.
    bool pendingChanged = false;
    // Several format codes in a row produce one set of words. If they cancel out, as with bold
    // switched on and off again before any text, pending equals state.chr again and no attribute
    // words follow.
    auto flush = [&] {
        if (!pendingChanged) return;
        pendingChanged = false;
        resolveCharAttr(pending, style);
        if (charAttrNeedsReset(pending, state.chr, base.chr)) {
            // This word needs its own blank: when pending equals the base, nothing else follows to
            // end it.
            rtf::text(out, "\\plain ");
            state.chr = base.chr;
        }
        if (!(pending == state.chr)) {
            writeCharAttrRtf(pending, out, state.chr);
            state.chr = pending;
            rtf::text(out, " ");
        }
    };
    const uint8_t* t = para.text;
    const int32_t n = para.length;
    int32_t p = 0;
    while (p < n && out.status() == 0) {
        const uint8_t b = t[p];
        if (isFormatCode(b)) {
            // A format code without its value byte ends the scan, but the paragraph still gets its
            // \par.
            if (p + 1 >= n) break;
            const uint8_t v = t[p + 1];
            switch (b) {
                // Font, size and colour are stored 32 higher than their value, so a byte of 44
                // means 12.
                case codeFont: pending.font = uint8_t(v - 32); break;
                case codeSize: pending.size = uint8_t(v - 32); break;
                case codeStyleBits: pending.biu = v; break;
                // The sum wraps at 256 and is then read as signed: 143 gives 0, 144 gives 1 and
                // 142 gives -1.
                case codeVpos: pending.vpos = int8_t(uint8_t(v + 113)); break;
                default: pending.color = uint8_t(v - 32); break;
            }
            pendingChanged = true;
            p += formatCodeLength;
        } else {
            flush();
            switch (b) {
                // Codes of fixed length are stepped over whole. If the paragraph ends inside one,
                // p passes n and the loop condition stops the scan.
                case codeTab: rtf::text(out, "\\tab "); p += 6; break;
                case codeNonBreakingSpace: rtf::text(out, "\\~"); ++p; break;
                case codePageBreak: rtf::text(out, "\\page "); ++p; break;
                case codeLineBreak: rtf::text(out, "\\line "); ++p; break;
                case codeFigureField: case codeTableField: case codeReferenceField: case codeEquationField: {
                    // A '-' or '_' after the field code starts a mark that runs to its NUL; it is
                    // replaced by a single "?" or "_". With any other byte only the code itself is
                    // skipped, and what follows is treated as ordinary content.
                    const uint8_t first = p + 1 < n ? t[p + 1] : 0;
                    if (first == '-' || first == '_') {
                        rtf::text(out, first == '-' ? "?" : "_");
                        p = pastNul(para, p + 1);
                    } else {
                        ++p;
                    }
                    break;
                }
                case codeAnchor: {
                    // Both digits of the object number must lie within the paragraph. The code's
                    // four bytes are skipped even when the digits are cut off or the object is
                    // missing.
                    if (p + 2 < n) {
                        if (cObject* object = objects.object(readTwoDigit(t + p + 1))) {
                            const bool ownLines = !objectKeepsLine(*object);
                            if (ownLines) breakLineIfUsed(out, state);
                            object->writeRtf(out);
                            if (ownLines) {
                                rtf::text(out, "\n");
                                state.lineStart = out.position();
                            }
                        }
                    }
                    p += 4;
                    break;
                }
                case codeEquationNumber: {
                    // The item number is at p + 1 and the object number at p + 3, so p + 4 is the
                    // last byte read.
                    if (p + 4 < n) {
                        if (cObject* object = objects.object(readTwoDigit(t + p + 3))) {
                            breakLineIfUsed(out, state);
                            writeNumberedEquationRtf(*object, out, readTwoDigit(t + p + 1));
                            rtf::text(out, "\n");
                            state.lineStart = out.position();
                        }
                    }
                    p += 6;
                    break;
                }
                case codeFigureNumber: case codeTableNumber: case codeReferenceNumber: {
                    // A number cut off by the paragraph's end is written as 0.
                    const int number = p + 2 < n ? readTwoDigit(t + p + 1) : 0;
                    printNumber(out, b == codeFigureNumber ? "Figure %d" : b == codeTableNumber ? "Table %d" : "%d",
                                number);
                    p += 4;
                    break;
                }
                case codePageNumber: rtf::text(out, "\\chpgn "); p += 2; break;
                case codeDate: rtf::text(out, "\\chdate "); p += 2; break;
                default:
                    // Backslash and braces are RTF syntax and need a backslash before them. The
                    // continue bypasses the line-length check, so a line is never broken in the
                    // middle of a word.
                    if (b >= 33) {
                        if (b == '\\' || b == '{' || b == '}') out.write("\\", 1);
                        out.write(&b, 1);
                        ++p;
                        continue;
                    }
                    // Other bytes below 33 that have no case of their own are dropped.
                    if (b == ' ') out.write(" ", 1);
                    ++p;
                    break;
            }
        }
        if (out.position() - state.lineStart > rtfLineLength) {
            rtf::text(out, "\n");
            state.lineStart = out.position();
        }
    }
    // No newline follows here; the section writer puts one before the next paragraph, and that
    // also ends this word.
    rtf::text(out, "\\par");
    return out.status() == 0;
}

bool cDocLayout::writeSectionRtf(cTape& out, int32_t first, const char* group) {
    return writeSectionRtf(out, first, group, nullptr);
}

// A null group writes the main text without braces, and a null spill keeps all output on the tape.
// A section without a first paragraph counts as success.
bool cDocLayout::writeSectionRtf(cTape& out, int32_t first, const char* group, cRtfSpill* spill) {
    if (!paraSpec(first)) return out.status() == 0;
    // A header or footer that is one empty paragraph has no group.
    if (group && paraLength(first) == 0 && !paraSpec(first + 1)) return out.status() == 0;
    if (group) {
        rtf::text(out, "{\\");
        rtf::text(out, group);
    }
    // Each section starts with a fresh state: the closing brace of a header or footer group undoes
    // its formatting for the reader, so nothing carries over to the next section.
    cRtfWriterState state;
    // A line without a spec marks the end of the section, which is also what the check for a
    // single empty paragraph relies on.
    for (int32_t para = first; cEditLine* line = paragraphLine(para); ++para) {
        const cParaView view = cParaView::of(*line);
        if (!view.spec) break;
        if (para > first) rtf::text(out, "\n");
        if (!writeParagraphRtf(view, out, objectList_, styles(), state)) return false;
        if (spill && out.position() >= spillSize && !spillRtf(out, *spill)) return false;
    }
    if (group) rtf::text(out, "}\n");
    return out.status() == 0;
}

// The bytes must be taken before the reset, since they are handed over straight from the tape's
// buffer. A failed tape is not passed on.
bool cDocLayout::spillRtf(cTape& out, cRtfSpill& spill) {
    if (out.status() != 0 || !spill.take(out.buffer(), out.position())) return false;
    out.reset(spillSize);
    return out.status() == 0;
}

namespace {
// A work tape of bounded size keeps the export linear: tapes grow by small steps.
struct tapeSpill : cRtfSpill {
    cTape& target;
    explicit tapeSpill(cTape& t) : target(t) {}
    bool take(const uint8_t* bytes, uint32_t n) override { return target.write(bytes, n).status() == 0; }
};
struct fileSpill : cRtfSpill {
    cFileStream& file;
    explicit fileSpill(cFileStream& f) : file(f) {}
    bool take(const uint8_t* bytes, uint32_t n) override { return file.write(bytes, n).status() == 0; }
};
}  // namespace

// The closing spillRtf delivers what is left since the last full portion. After a failure the
// target may already hold earlier portions, so a false result means incomplete output.
bool cDocLayout::writeRtfDocument(cTape& out) {
    cTape work(spillSize);
    tapeSpill spill(out);
    return writeRtfTo(work, &spill) && spillRtf(work, spill);
}

bool cDocLayout::writeRtfDocument(cFileStream& s) {
    cTape work(spillSize);
    fileSpill spill(s);
    return writeRtfTo(work, &spill) && spillRtf(work, spill);
}

bool cDocLayout::writeRtfTo(cTape& out, cRtfSpill* spill) {
    rtf::text(out, "{\\rtf1\\ansi\\deflang1033\\deff0");
    // The screen and the printer take their fonts from the same catalogue.
    const cCatalogueFontFacts facts;
    // RTF expects the font, colour and style tables in this order, ahead of the document's
    // content.
    if (!fonts().writeRtf(out, &facts, &facts) || !colors().writeRtf(out) || !styles().writeRtf(out)) return false;
    rtf::word(out, "\\paperw", rtf::twips(info().paperWidth));
    rtf::word(out, "\\paperh", rtf::twips(info().paperHeight));
    // The margins are kept as left, top, right, bottom, hence the indices 0, 2, 1, 3.
    rtf::word(out, "\\margl", rtf::twips(info().margins[0]));
    rtf::word(out, "\\margr", rtf::twips(info().margins[2]));
    rtf::word(out, "\\margt", rtf::twips(info().margins[1]));
    rtf::word(out, "\\margb", rtf::twips(info().margins[3]));
    if (pass().avoidWidows) rtf::text(out, "\\widowctrl");
    rtf::text(out, "\\sectd");
    const cSectionRecord& header = sections()[recordOrderOf(docSection::defaultHeader)];
    const cSectionRecord& footer = sections()[recordOrderOf(docSection::defaultFooter)];
    // 12.7 mm is half an inch, or 720 twips, which RTF readers assume when the word is absent.
    if (header.distance != 12.7) rtf::word(out, "\\headery", rtf::twips(header.distance));
    if (footer.distance != 12.7) rtf::word(out, "\\footery", rtf::twips(footer.distance));
    auto record = [&](docSection s) -> const cSectionRecord& { return sections()[recordOrderOf(s)]; };
    const bool firstPage = record(docSection::firstHeader).enabled || record(docSection::firstFooter).enabled;
    const bool facing = record(docSection::evenHeader).enabled || record(docSection::evenFooter).enabled;
    if (firstPage) rtf::text(out, "\\titlepg");
    if (facing) rtf::text(out, "\\facingp");
    rtf::text(out, "\n");

    // The variant's own text when it is enabled, else the default one's.
    auto from = [&](docSection variant, docSection fallback) {
        // If only the first-page header is enabled, \titlepg still gives the first page its own
        // footer, so footerf repeats the default footer; otherwise that page would show none.
        return record(variant).enabled ? record(variant).area.firstPara : record(fallback).area.firstPara;
    };
    auto group = [&](const char* name, int32_t first) { return writeSectionRtf(out, first, name, spill); };
    const int32_t defaultHeader = header.area.firstPara, defaultFooter = footer.area.firstPara;
    bool ok = true;
    if (firstPage)
        ok = group("headerf", from(docSection::firstHeader, docSection::defaultHeader)) &&
             group("footerf", from(docSection::firstFooter, docSection::defaultFooter));
    // With \facingp readers use separate right and left groups: the default text goes to the right
    // pages, the even-page variant to the left ones.
    if (ok && facing)
        ok = group("headerr", defaultHeader) && group("footerr", defaultFooter) &&
             group("headerl", from(docSection::evenHeader, docSection::defaultHeader)) &&
             group("footerl", from(docSection::evenFooter, docSection::defaultFooter));
    else if (ok)
        ok = group("header", defaultHeader) && group("footer", defaultFooter);
    // The body comes last because header and footer groups must precede the text of their section.
    // The brace written after it closes the one opened with \rtf1.
    if (!ok || !writeSectionRtf(out, sectionFirstParagraph(docSection::main), nullptr, spill)) return false;
    rtf::text(out, "}");
    return out.status() == 0;
}
