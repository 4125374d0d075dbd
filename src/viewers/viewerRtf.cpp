// Stored variables with their values, and escaped RTF text, for the number and table viewers.
#include "viewers/viewerRtf.h"

#include <cstring>
#include <type_traits>

#include "interp/cVar.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
// Both stored forms go through here, so that they treat the flag alike. The whole flags byte is
// put back, which also undoes a flag changed during the write.
template <class S> void writeShaped(S& s, cVar& v) {
    const uint8_t kept = v.flags;
    v.flags |= varStoresData;
    if constexpr (std::is_same_v<S, cTape>) v.writeTape(s);
    else v.writeFile(s);
    v.flags = kept;
}
}  // namespace

void writeVarWithShape(cTape& t, cVar& v) { writeShaped(t, v); }
void writeVarWithShape(cFileStream& s, cVar& v) { writeShaped(s, v); }

// Measured under the same flag as the write; otherwise the size would not be that of the form
// written.
uint64_t varTapeSizeWithShape(cVar& v) {
    const uint8_t kept = v.flags;
    v.flags |= varStoresData;
    const uint64_t n = v.tapeSize();
    v.flags = kept;
    return n;
}

cVar* readVarFrom(cTape& t) {
    cVar* v = new cVar;
    if (!v) {
        // Read into a scratch variable and dropped, so that the tape stays in step.
        cVar scratch;
        scratch.readTape(t);
        return nullptr;
    }
    if (!v->readTape(t) || !t.good()) {
        delete v;
        return nullptr;
    }
    return v;
}

cVar* readVarFrom(cFileStream& s) {
    cVar* v = new cVar;
    if (!v) {
        s.setFailed();
        return nullptr;
    }
    if (!v->readFile(s) || !s.good()) {
        delete v;
        s.setFailed();
        return nullptr;
    }
    return v;
}

// The clone comes before either pointer changes, so a failure leaves both alone. With copyIt set,
// shown must not be null. A variable with none of varOwnedBits leaves live null.
bool takeFrozenCopy(cVar*& shown, cVar*& live, bool copyIt) {
    int32_t status = 0;
    cVar* copy = copyIt ? shown->clone(&status) : nullptr;
    if (status != 0) {
        delete copy;
        return false;
    }
    live = shown && (shown->flags & varOwnedBits) ? shown : nullptr;
    shown = copy;
    return true;
}

void dropFrozenCopy(cVar*& shown, cVar*& live) {
    delete shown;
    shown = live;
    live = nullptr;
}

// The length decides the end, so a zero byte is written like another. "a{b" becomes "a\{b".
void writeRtfText(cTape& out, const char* text, size_t length) {
    if (!text) return;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\\' || c == '{' || c == '}') out.writeByte('\\');
        out.writeByte(uint8_t(c));
    }
}

void writeRtfText(cTape& out, const char* text) { writeRtfText(out, text, text ? std::strlen(text) : 0); }
