/*
 * Implements a value that is one string, behind the cData interface, together with the field
 * reading and writing that string arrays share. The methods replace or edit s_ and leave the
 * character rules to strRules; the dimension arguments go unused because there is one element.
 * Text, data-file and input-reader transfers pass s_ on to the functions in strForms, while tapes
 * and file streams move it directly. strSub, readTextAt and writeTextTo work from copies, since
 * source and destination may be the same value.
 */
#include "values/cStr.h"

#include <cstring>
#include <istream>
#include <ostream>

#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/cDataFile.h"
#include "values/numeric/inputReader.h"
#include "values/runErrors.h"
#include "values/stringRules.h"

// Writes status only on failure, so a caller has to set it beforehand if it means to test it.
// newLike and clone both come through here and report failure the same way.
cStr* cStr::make(const cString& text, int32_t* status) {
    auto* s = new cStr;
    if (!s) {
        if (status) *status = errMemory;
        return nullptr;
    }
    s->s_ = text;
    return s;
}

cData* cStr::newLike(const uint32_t*, int32_t* status) const { return make(cString(), status); }
cData* cStr::clone(const uint32_t*, int32_t* status) const { return make(s_, status); }

void cStr::assignMasked(const cData* other, const uint32_t*, const cData* mask, cMaskSelect sel) {
    // The value acts as a whole, so one boolean decides. With onTrue, a mask of 0 gives false !=
    // true and returns; with the other selection, the same mask gives false != false and the
    // assignment goes ahead. No mask means unconditional.
    if (mask && (mask->boolValue() != 0) != (sel == cMaskSelect::onTrue)) return;
    s_ = other->stringValue();
}

void cStr::zeroMasked(const uint32_t*, const cData* mask, cMaskSelect sel) {
    if (mask && (mask->boolValue() != 0) != (sel == cMaskSelect::onTrue)) return;
    s_.clear();
}

void cStr::addAssign(const cData* other, const uint32_t*) { s_.append(other->stringValue()); }

void cStr::add(const cData* a, const cData* b, const uint32_t*, const uint32_t*) {
    const cString& x = a->stringValue();
    const cString& y = b->stringValue();
    // Either operand may be this value, and x and y are references, so the result is built apart
    // and moved in last.
    cString r;
    r.reserve(x.length() + y.length());
    r.append(x);
    r.append(y);
    s_ = std::move(r);
}

// Each ordering tests the sign of strRules::compare with s_ on the left. In the At forms the index
// picks the operand's element; this side is the same string for every i.
int32_t cStr::greater(const cData* o) const { return strRules::compare(s_, o->stringValue()) > 0; }
int32_t cStr::greaterAt(const cData* o, uint32_t i) const { return strRules::compare(s_, o->stringAt(i)) > 0; }
int32_t cStr::greaterEqual(const cData* o) const { return strRules::compare(s_, o->stringValue()) >= 0; }
int32_t cStr::greaterEqualAt(const cData* o, uint32_t i) const { return strRules::compare(s_, o->stringAt(i)) >= 0; }
int32_t cStr::less(const cData* o) const { return strRules::compare(s_, o->stringValue()) < 0; }
int32_t cStr::lessAt(const cData* o, uint32_t i) const { return strRules::compare(s_, o->stringAt(i)) < 0; }
int32_t cStr::lessEqual(const cData* o) const { return strRules::compare(s_, o->stringValue()) <= 0; }
int32_t cStr::lessEqualAt(const cData* o, uint32_t i) const { return strRules::compare(s_, o->stringAt(i)) <= 0; }

void cStr::strUpper(const cData* source, const uint32_t*) { s_ = strRules::upper(source->stringValue()); }
void cStr::strLower(const cData* source, const uint32_t*) { s_ = strRules::lower(source->stringValue()); }

void cStr::strSub(const cData* source, const cData* start, const cData* length, const uint32_t*, const uint32_t*,
                  const uint32_t*) {
    // A missing length is passed on as a null pointer, which keeps it distinct from a length of 0;
    // the 0.0 here is then never read.
    const double len = length ? length->realValue() : 0.0;
    // The source may be this value itself: take the part from a copy.
    const cString src = source->stringValue();
    strRules::sub(s_, src, start->realValue(), length ? &len : nullptr);
}

void cStr::strIns(const cData* position, const cData* text, const uint32_t*, const uint32_t*, const uint32_t*) {
    // The inserted text may be this value's own string, which insert is about to change.
    const cString t = text->stringValue();
    strRules::insert(s_, position->realValue(), t);
}

void cStr::strDel(const cData* position, const cData* count, const uint32_t*, const uint32_t*, const uint32_t*) {
    const double n = count ? count->realValue() : 0.0;
    strRules::remove(s_, position->realValue(), count ? &n : nullptr);
}

// ---- text and binary forms ----

namespace strForms {

// A field is padded but never cut: "abc" with width 5 gets two blanks, with width 2 none. A
// negative width adds nothing at all.
void writeField(std::ostream& out, const cString& s, int32_t width) {
    const size_t n = strRules::printedLength(s);
    // Clears a width left on the stream, which the unformatted write would ignore and a later
    // formatted output would pick up.
    out.width(0);
    out.write(s.data(), static_cast<std::streamsize>(n));
    if (width == 0) out.put(' ');
    else
        for (size_t k = n; k < static_cast<size_t>(width > 0 ? width : 0); ++k) out.put(' ');
}

// Works on the full length, so a NUL and what follows it are appended too, unlike writeField. The
// string must not be the target itself, which is why writeTextTo hands over a copy.
void appendField(cString& target, const cString& s, int32_t width) {
    target.append(s);
    if (width == 0) target.append(' ');
    else if (width > 0 && s.length() < static_cast<size_t>(width)) target.append(' ', static_cast<size_t>(width) - s.length());
}

void readFromFile(cString& s, cDataFile* file, bool anyWhiteSpaceEnds) {
    std::istream& in = file->stream();
    using traits = std::char_traits<char>;
    if (file->isBinary()) {
        // In place, at most the string's length, stopping before an LF; a NUL after what came.
        size_t k = 0;
        // The present length is the size of the read and does not change, so an empty string takes
        // nothing. With length 8 and "abc" before an LF, the NUL lands at index 3, indexes 4 to 7
        // keep their old characters, and the LF stays in the stream.
        const size_t n = s.length();
        while (k < n) {
            const int c = in.peek();
            if (traits::eq_int_type(c, traits::eof()) || c == '\n') break;
            s[k++] = traits::to_char_type(in.get());
        }
        if (k < n) s[k] = '\0';
        return;
    }
    strRules::skipWhiteSpace(in);
    std::string token;
    // Reaching the limit ends the token without an error; the rest stays in the stream for the
    // next read.
    const size_t limit = anyWhiteSpaceEnds ? maxTokenLength : maxTokenLength - 1;
    bool tookAny = false;
    while (token.size() < limit) {
        const int c = in.peek();
        if (traits::eq_int_type(c, traits::eof())) break;
        const unsigned char u = static_cast<unsigned char>(c);
        // When only a blank ends the token, tabs and line ends inside it become part of the
        // string. The blank left behind is passed over by skipWhiteSpace at the next read.
        if (anyWhiteSpaceEnds ? isTextSpace(u) : u == ' ') {
            // A string token takes the white space that ends it; an array element leaves the blank.
            if (anyWhiteSpaceEnds) in.get();
            tookAny = true;
            break;
        }
        token.push_back(static_cast<char>(in.get()));
        tookAny = true;
    }
    // Nothing was left after the white space. The stream is marked failed, so the caller can tell
    // this from a token, and the string becomes empty.
    if (!tookAny) in.setstate(std::ios_base::failbit);
    s = cString(std::move(token));
}

void writeToFile(const cString& s, cDataFile* file, int32_t width) {
    std::ostream& out = file->stream();
    if (file->isBinary()) {
        // Binary output has neither separator nor padding, and the width is ignored; a reader has
        // to know the length from elsewhere.
        out.write(s.data(), static_cast<std::streamsize>(strRules::printedLength(s)));
        return;
    }
    writeField(out, s, width);
}

void readFromInput(cString& s, cInputReader* input) {
    input->inputSkipBlanks(1);
    input->inputReadWord(s);
}

}  // namespace strForms

void cStr::readText(const uint32_t*, const char* text) { s_ = cString(text ? text : ""); }

void cStr::writeText(const uint32_t*, std::ostream& out, int32_t width, double) const {
    strForms::writeField(out, s_, width);
}

void cStr::writeTextTo(const uint32_t*, cData* target, int32_t, int32_t width, int32_t, double) const {
    cString& t = target->stringValue();
    // The shared empty string stands for a target without storage of its own. Appending to it
    // would show up in every value that hands it out.
    if (&t == &cData::sharedEmptyString()) return;
    const cString copy = s_;  // the target may be this value
    strForms::appendField(t, copy, width);
}

void cStr::readInput(const uint32_t*, cInputReader* input) { strForms::readFromInput(s_, input); }
void cStr::readInputAt(uint32_t, cInputReader* input) { strForms::readFromInput(s_, input); }
void cStr::readInputLine(const uint32_t*, cInputReader* input) { input->inputReadLine(s_); }

void cStr::readData(const uint32_t*, cDataFile* file) { strForms::readFromFile(s_, file, true); }
void cStr::readDataAt(uint32_t, cDataFile* file) { strForms::readFromFile(s_, file, true); }

void cStr::writeData(const uint32_t*, cDataFile* file, int32_t width, double) const {
    strForms::writeToFile(s_, file, width);
}
void cStr::writeDataAt(uint32_t, cDataFile* file, int32_t width, double) const {
    strForms::writeToFile(s_, file, width);
}

// At or past the end of the source, both the string and the position stay as they were. Otherwise
// the scan starts at the position, and the place where nextToken stopped is stored for the next
// call.
void cStr::readTextAt(const uint32_t*, const cData* source, uint32_t* position) {
    const cString src = source->stringValue();
    int64_t p = *position;
    if (p >= static_cast<int64_t>(src.length())) return;
    strRules::nextToken(src, p, s_);
    *position = static_cast<uint32_t>(p);
}

void cStr::readDataLine(const uint32_t*, cDataFile* file) { strRules::readLine(file->stream(), s_); }

void cStr::readTape(const uint32_t*, cTape& tape) { tape.readString(s_); }
void cStr::writeTape(const uint32_t*, cTape& tape) const { tape.writeString(s_); }

// Success is judged by the stream's status after the transfer, so an error already standing there
// also gives false.
bool cStr::readFile(const uint32_t*, cFileStream& stream) {
    stream.readString(s_);
    return stream.status() == 0;
}

bool cStr::writeFile(const uint32_t*, cFileStream& stream) const {
    stream.writeString(s_);
    return stream.status() == 0;
}

// Cuts the string at its first NUL: five bytes with a NUL at index 2 become two. Without a NUL the
// length stays.
void cStr::compact(const uint32_t*) {
    const size_t n = s_.first('\0');
    if (n != cString::npos) s_.resize(n);
}
