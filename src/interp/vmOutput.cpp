// Program output: PRINT, PRINTLN and PRINTPG into the Draft, GRAPH and TABLE handing their
// values to the Draft, CLEAR of the Draft and of variables, FREE, and OUTFORMAT.
#include <cfenv>
#include <cstring>
#include <locale>
#include <ostream>
#include <streambuf>

#include "interp/cExFunction.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "interp/vmIoHandlers.h"
#include "platform/heap.h"
#include "values/elementText.h"
#include "values/runErrors.h"

namespace {

// PRINT formats into one buffer kept between statements (the run is single-threaded), so printing
// usually allocates nothing; a longer text moves it to a larger heap block. When that block
// cannot be had the text stops there and failed() tells.
class cPrintBuffer : public std::streambuf {
public:
    static constexpr size_t firstCapacity = 32000;
    ~cPrintBuffer() override { globalFree(grown_); }
    void restart() {
        failed_ = false;
        char* store = grown_ ? grown_ : bytes_;
        setp(store, store + (grown_ ? globalSize(grown_) : firstCapacity));
    }
    const char* text() const { return pbase(); }
    size_t length() const { return size_t(pptr() - pbase()); }
    bool failed() const { return failed_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const size_t used = length(), size = size_t(epptr() - pbase());
        char* block = static_cast<char*>(globalAlloc(size * 2, false));
        if (!block) {
            failed_ = true;
            return traits_type::eof();
        }
        std::memcpy(block, pbase(), used);
        globalFree(grown_);
        grown_ = block;
        setp(block, block + size * 2);
        pbump(int(used));
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }

private:
    char bytes_[firstCapacity];
    char* grown_ = nullptr;
    bool failed_ = false;
};

struct cPrintStream {
    cPrintBuffer buffer;
    std::ostream out{&buffer};
    cPrintStream() { out.imbue(std::locale::classic()); }
};

cPrintStream& printStream() {
    static cPrintStream stream;
    return stream;
}

bool inNativeRun(const cExecutor& x) { return x.currentFrame && x.currentFrame->nativeEntry == 1; }

// Steps shared by the statements that write into the Draft: nothing in a run for native code,
// and a wait while the document has work of its own pending. Returns vmGoOn to go ahead.
int32_t beginDraftOutput(cExecutor& x, int32_t entries, bool* skip) {
    *skip = false;
    if (inNativeRun(x)) {
        x.valueStack->popN(entries);
        *skip = true;
        return vmGoOn;
    }
    if (x.draftEditor && x.draftEditor->isBusy()) {
        x.advance = 0;
        return execWaiting;
    }
    x.advance = 1;
    x.outputWritten = 1;
    return vmGoOn;
}

void printToDocument(cExecutor& x, int32_t k, int mode) {
    cExStack* stack = x.valueStack;
    if (isStopping(x.errorCode)) {
        stack->popN(k);
        return;
    }
    x.errorVarName = nullptr;
    cPrintStream& ps = printStream();
    ps.buffer.restart();
    ps.out.clear();
    applyOutFormat(ps.out, x.outFormat, x.outPrecision);
    for (int32_t depth = k - 1; depth >= 0; --depth) {
        const cVar* v = stack->peekAt(depth);
        if (!v) {
            x.errorCode = errStack;
            break;
        }
        if (!v->data) {
            if (!isStopping(x.errorCode)) {
                x.errorCode = errUndefined;
                x.errorVarName = v->messageName();
            }
            continue;
        }
        if (!v->data->hasStorage()) continue;
        v->data->writeText(v->dims, ps.out, x.outWidth, x.outZero);
    }
    if (mode >= 1) ps.out.put('\n');
    if (mode == 2) ps.out.put('\f');
    stack->popN(k);
    if (ps.buffer.failed()) {
        if (!isStopping(x.errorCode)) x.errorCode = errMemory;
        return;
    }
    if (x.draftEditor) x.draftEditor->appendProgramText(ps.buffer.text(), ps.buffer.length());
}

// GRAPH and TABLE: `per` values for each of k items; the values of item i go to tables[j][i].
// False when the statement stopped (its values are then popped).
bool gatherForDocument(cExecutor& x, int32_t k, int per, cVar* tables[][16], int32_t* kept) {
    cExStack* stack = x.valueStack;
    *kept = 0;
    if (isStopping(x.errorCode)) {
        stack->popN(per * k);
        return false;
    }
    if (k > 0 && !stack->peekAt(per * k - 1)) {
        x.errorCode = errStack;
        stack->popN(per * k);
        return false;
    }
    if (k > 16) {
        stack->popN(per * (k - 16));
        k = 16;
    }
    for (int32_t i = 0; i < k; ++i)
        for (int j = 0; j < per; ++j) tables[j][i] = stack->peekAt(per * (k - 1 - i) + (per - 1 - j));
    *kept = k;
    return true;
}

}  // namespace

namespace vm {

int32_t printItems(cExecutor& x, int32_t*) {
    const int32_t k = x.operand;
    bool skip;
    const int32_t r = beginDraftOutput(x, k, &skip);
    if (r != vmGoOn || skip) return r;
    printToDocument(x, k, x.opcode - opPRINT);
    x.checkFpuStatus();
    return vmGoOn;
}

int32_t graph(cExecutor& x, int32_t*) {
    const int32_t k = x.operand;
    bool skip;
    const int32_t r = beginDraftOutput(x, 4 * k, &skip);
    if (r != vmGoOn || skip) return r;
    cVar* tables[4][16] = {};
    int32_t kept = 0;
    if (gatherForDocument(x, k, 4, tables, &kept)) {
        if (x.draftEditor) x.draftEditor->insertGraphFromProgram(tables[0], tables[1], tables[2], tables[3], kept);
        x.valueStack->popN(4 * kept);
    }
    x.checkFpuStatus();
    return vmGoOn;
}

int32_t table(cExecutor& x, int32_t*) {
    const int32_t k = x.operand;
    bool skip;
    const int32_t r = beginDraftOutput(x, 2 * k, &skip);
    if (r != vmGoOn || skip) return r;
    cVar* tables[2][16] = {};
    int32_t kept = 0;
    if (gatherForDocument(x, k, 2, tables, &kept)) {
        if (x.draftEditor) x.draftEditor->insertTableFromProgram(tables[0], tables[1], kept);
        x.valueStack->popN(2 * kept);
    }
    x.checkFpuStatus();
    return vmGoOn;
}

int32_t clearDraft(cExecutor& x, int32_t*) {
    if (!inNativeRun(x) && x.draftEditor) x.draftEditor->clearDocument();
    return vmGoOn;
}

int32_t clearOrFree(cExecutor& x, int32_t*) {
    for (int32_t i = 0; i < x.operand; ++i) {
        cVar* v = x.valueStack->peek();
        if (v) {
            if (x.opcode == opCLEAR) {
                v->zeroData();
                v->flags |= varChanged;
            } else {
                v->releaseData();
            }
        }
        x.valueStack->pop();
    }
    return vmGoOn;
}

// Left and right exclude each other, and so do scientific and fixed; a negative operand clears
// its bits and 0 clears them all.
int32_t outFormat(cExecutor& x, int32_t*) {
    const int32_t f = x.operand;
    if (f < 0) x.outFormat &= ~(-f);
    else if (f == 0) x.outFormat = 0;
    else if (f >= 2 && f <= 4) x.outFormat = (x.outFormat & ~(2 | 4)) | f;
    else if (f >= 2048 && f <= 4096) x.outFormat = (x.outFormat & ~(2048 | 4096)) | f;
    else x.outFormat |= f;
    return vmGoOn;
}

}  // namespace vm
