// A graph trace: its variable texts, binding to a compiled module, frozen copies and their
// stored form, and the ranges of its data.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "graph/graphRecords.h"
#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "platform/byteOrder.h"
#include "platform/heap.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/runErrors.h"
#include "values/typeCodes.h"

namespace {

// name and row of a variable text: "function:variable.row", where a point before the colon
// belongs to the function's name.
void splitVariableText(const cString& text, cString& name, uint32_t& row) {
    const std::string& s = text.str();
    size_t point = s.find('.');
    if (point != std::string::npos) {
        const size_t colon = s.find(':');
        if (colon != std::string::npos && colon > point) point = s.find('.', colon + 1);
    }
    if (point == std::string::npos) {
        name = text;
        row = 0;
        return;
    }
    name = text.subString(0, point);
    row = uint32_t(std::atol(s.c_str() + point + 1));
}

// The ranks a graph measures, and the points of one dimension.
uint32_t countOf(const cVar* v) { return v->rank >= 1 && v->dims ? v->dims[0] : 1; }

// One row of data (a scalar or a one-dimensional value of n elements) with its error values
// (none, one for all, or an array of errN), merged into lo..hi; non-finite points are ignored.
struct rangeAcc {
    double lo = 0, hi = 0;
    bool any = false;
    void add(double a, double b) {
        if (!std::isfinite(a) || !std::isfinite(b)) return;
        if (!any || a < lo) lo = a;
        if (!any || b > hi) hi = b;
        any = true;
    }
};

double valueAt(const cData* d, int8_t rank, uint32_t i) { return rank == 0 ? d->realValue() : d->realAt(i); }

void addRow(rangeAcc& acc, const cData* row, int8_t rank, uint32_t n, const cData* err, int8_t errRank, uint32_t errN) {
    if (!row) return;
    for (uint32_t i = 0; i < n; ++i) {
        const double v = valueAt(row, rank, i);
        double w = 0;
        if (err) {
            if (errRank == 0) w = err->realValue();
            else if (i < errN) w = err->realAt(i);
        }
        if (!std::isfinite(w)) w = 0;
        const double a = v - w * 0.5;
        acc.add(a, a + w);
    }
}

// A two-dimensional value row by row, each row with the error row the pairing gives.
void addMatrix(rangeAcc& acc, const cVar* v, const cVar* err, bool errPerRow) {
    const uint32_t rows = v->dims[0], cols = v->dims[1];
    for (uint32_t r = 0; r < rows; ++r) {
        const cData* row = v->data->elementValue(r);
        if (!err) {
            addRow(acc, row, 1, cols, nullptr, 0, 0);
        } else if (err->rank == 0) {
            addRow(acc, row, 1, cols, err->data, 0, 0);
        } else if (!errPerRow) {
            addRow(acc, row, 1, cols, err->data, 1, err->dims[0]);
        } else if (r < err->dims[0]) {
            addRow(acc, row, 1, cols, err->data->elementValue(r), 1, err->dims[1]);
        } else {
            addRow(acc, row, 1, cols, nullptr, 0, 0);
        }
    }
}

void storeRange(const rangeAcc& acc, double& lo, double& hi) {
    // Without a finite value the data give no range: 0..0.
    lo = acc.any ? acc.lo : 0;
    hi = acc.any ? acc.hi : 0;
}

template <class S> void writeFrozen(S& s, cVar* const vars[3]) {
    uint8_t mask = 0;
    for (int i = 0; i < 3; ++i)
        if (isGraphData(vars[i])) mask |= uint8_t(1 << i);
    putU8(s, mask);
    for (int i = 0; i < 3; ++i) {
        if (!(mask & (1 << i))) continue;
        // The stored form carries the sizes and value; the flag returns to what it was.
        const uint8_t kept = vars[i]->flags;
        vars[i]->flags |= varStoresData;
        if constexpr (std::is_same_v<S, cTape>) vars[i]->writeTape(s);
        else vars[i]->writeFile(s);
        vars[i]->flags = kept;
    }
}

// An array on the value stack that the stack deletes when it is popped: nothing else sees its
// value afterwards, so a frozen trace may take it instead of copying it.
bool isTakeableTemporary(const cVar* v) { return !(v->flags & varOwnedBits) && v->rank >= 1; }

// A new variable holding the temporary's shape and value; the temporary is left without them.
cVar* takeValueOf(cVar* temporary, int32_t* status) {
    cVar* v = new cVar;
    if (!v) {
        *status = errMemory;
        return nullptr;
    }
    v->kind = temporary->kind == varConstant ? int8_t(varComputed) : temporary->kind;
    v->type = temporary->type;
    v->rank = temporary->rank;
    v->dims = temporary->dims;
    v->data = temporary->data;
    v->entryPoint = temporary->entryPoint;
    temporary->dims = nullptr;
    temporary->data = nullptr;
    temporary->entryPoint = nullptr;
    temporary->rank = 0;
    return v;
}

}  // namespace

bool isGraphData(const cVar* v) {
    return v && v->data && v->data->hasStorage() && v->type >= typeInteger && v->type <= typeComplex;
}

cGraphTrace::~cGraphTrace() {
    if (isFrozen()) releaseCopies();
}

void cGraphTrace::setYText(const cString& text) {
    yText = text;
    splitVariableText(text, yName, yRow);
}
void cGraphTrace::setXText(const cString& text) {
    xText = text;
    splitVariableText(text, xName, xRow);
}
void cGraphTrace::setErrText(const cString& text) {
    errText = text;
    uint32_t row = 0;
    splitVariableText(text, errName, row);
    errRow = int32_t(row);
}

void cGraphTrace::setLegendFromProgram(const char* text, size_t length) {
    // A stored text holds at most 65,535 bytes; a longer one would fail the whole save.
    legend = cString(text, length > 65535 ? 65535 : length);
}

void cGraphTrace::bindVariables(cExModule* module) {
    const cString* names[3] = {&yName, &xName, &errName};
    cVar** targets[3] = {isFrozen() ? &savedY : &yVar, isFrozen() ? &savedX : &xVar, isFrozen() ? &savedErr : &errVar};
    for (int i = 0; i < 3; ++i)
        *targets[i] = module && names[i]->length() ? module->findVariable(names[i]->data(), false) : nullptr;
}

int32_t cGraphTrace::nameRefersTo(const cString& name, const char* function, const char* variable) {
    if (!variable || name.length() == 0) return 0;
    const std::string& s = name.str();
    if (function) {
        const size_t colon = s.find(':');
        if (colon == std::string::npos) return 0;
        return s.compare(0, colon, function) == 0 && std::strcmp(s.c_str() + colon + 1, variable) == 0;
    }
    return s == variable;
}

int32_t cGraphTrace::refersTo(const char* function, const char* variable) const {
    if (!variable) return 1;
    return nameRefersTo(yName, function, variable) || nameRefersTo(xName, function, variable) ||
           nameRefersTo(errName, function, variable);
}

void cGraphTrace::clearChangedFlags() {
    for (cVar* v : {yVar, xVar, errVar})
        if (v) v->flags &= uint8_t(~varChangedView);
}

void cGraphTrace::releaseCopies() {
    delete yVar;
    delete xVar;
    delete errVar;
    yVar = xVar = errVar = nullptr;
}

void cGraphTrace::setFrozen(int32_t flag, bool takeTemporaries) {
    if (flag && !isFrozen()) {
        flags |= traceFrozen;
        savedY = yVar;
        savedX = xVar;
        savedErr = errVar;
        int32_t status = 0;
        // The copies of the program's large arrays share their pages until either side writes:
        // a frozen trace costs no second copy of data the program leaves alone.
        heapSharedCopies sharing;
        cVar** data[3] = {&yVar, &xVar, &errVar};
        cVar* saved[3] = {savedY, savedX, savedErr};
        bool taken[3] = {};
        for (int i = 0; i < 3; ++i) {
            cVar*& d = *data[i];
            if (!isGraphData(d)) {
                d = nullptr;
            } else if (takeTemporaries && isTakeableTemporary(d)) {
                d = takeValueOf(d, &status);
                taken[i] = d != nullptr;
            } else {
                d = d->clone(&status);
            }
        }
        if (status != 0) {
            // The temporaries get their values back before the copies go.
            for (int i = 0; i < 3; ++i)
                if (taken[i]) saved[i]->moveFrom(*data[i]);
            releaseCopies();
            yVar = savedY;
            xVar = savedX;
            errVar = savedErr;
            savedY = savedX = savedErr = nullptr;
            flags &= uint8_t(~traceFrozen);
            // A temporary goes when its statement ends: an unfrozen trace may follow only the
            // program's own variables.
            for (cVar** v : {&yVar, &xVar, &errVar})
                if (*v && !((*v)->flags & varOwnedBits)) *v = nullptr;
            return;
        }
        for (cVar** s : {&savedY, &savedX, &savedErr})
            if (*s && !((*s)->flags & varOwnedBits)) *s = nullptr;
    } else if (!flag && isFrozen()) {
        flags &= uint8_t(~traceFrozen);
        releaseCopies();
        yVar = savedY;
        xVar = savedX;
        errVar = savedErr;
        savedY = savedX = savedErr = nullptr;
    }
}

void cGraphTrace::swapFrozen() {
    flags ^= traceFrozen;
    cVar** data[3] = {&yVar, &xVar, &errVar};
    cVar** saved[3] = {&savedY, &savedX, &savedErr};
    for (int i = 0; i < 3; ++i)
        if (*saved[i]) std::swap(*data[i], *saved[i]);
}

void cGraphTrace::computeYRange() {
    const cVar* y = yVar;
    if (!isGraphData(y) || y->rank >= 3) return;
    const cVar* err = isGraphData(errVar) && errVar->rank <= 2 ? errVar : nullptr;
    rangeAcc acc;
    // The values: the whole variable, or one row of a matrix.
    const cData* values = y->data;
    int8_t rank = y->rank;
    uint32_t n = countOf(y);
    if (rank == 2 && yRow != 0 && yRow <= y->dims[0]) {
        values = y->data->elementValue(yRow - 1);
        rank = 1;
        n = y->dims[1];
    }
    const int8_t e = err ? err->rank : -1;
    if (rank == 2) {
        addMatrix(acc, y, err, e == 2);
    } else if (e == 0) {
        addRow(acc, values, rank, n, err->data, 0, 0);
    } else if (e == 1 && rank == 1) {
        addRow(acc, values, rank, n, err->data, 1, err->dims[0]);
    } else if (e == 2 && rank == 1) {
        addRow(acc, values, rank, n, err->data->elementValue(0), 1, err->dims[1]);
    } else {
        addRow(acc, values, rank, n, nullptr, 0, 0);
    }
    storeRange(acc, yMin, yMax);
}

void cGraphTrace::computeXRange() {
    const cVar* x = xVar;
    if (!isGraphData(x) || x->rank >= 3) return;
    rangeAcc acc;
    if (x->rank == 2) {
        uint32_t row = 0;
        bool oneRow = false;
        if (xRow != 0 && xRow <= x->dims[0]) {
            row = xRow - 1;
            oneRow = true;
        } else if (isGraphData(yVar) && yVar->rank < 2) {
            oneRow = true;
        }
        if (oneRow) addRow(acc, x->data->elementValue(row), 1, x->dims[1], nullptr, 0, 0);
        else addMatrix(acc, x, nullptr, false);
    } else {
        addRow(acc, x->data, x->rank, countOf(x), nullptr, 0, 0);
    }
    storeRange(acc, xMin, xMax);
}

namespace {
void merge(long double& lo, long double& hi, double tlo, double thi) {
    if (hi < lo) {
        lo = tlo;
        hi = thi;
        return;
    }
    if (tlo < lo) lo = tlo;
    if (thi > hi) hi = thi;
}
}  // namespace

void cGraphTrace::widenYRange(long double& lo, long double& hi) {
    if (!isGraphData(yVar) || yVar->rank >= 3) return;
    computeYRange();
    merge(lo, hi, yMin, yMax);
}

void cGraphTrace::widenXRange(long double& lo, long double& hi) {
    if (isGraphData(xVar)) {
        if (xVar->rank >= 3) return;
        computeXRange();
        merge(lo, hi, xMin, xMax);
        return;
    }
    if (!isGraphData(yVar)) return;
    long double n = hi;
    if (yVar->rank == 1) n = yVar->dims[0];
    else if (yVar->rank == 2) n = yVar->dims[1];
    if (lo > 1) lo = 1;
    if (hi < n) hi = n;
}

uint32_t cGraphTrace::tapeSize() const {
    uint64_t size = yText.length() + xText.length() + errText.length() + legend.length() + 20;
    if (isFrozen()) {
        size += 1;
        for (const cVar* v : {yVar, xVar, errVar})
            if (isGraphData(v)) size += v->tapeSize();
    }
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

template <class S> S& cGraphTrace::read(S& s) {
    cString text;
    s.readString(text);
    setYText(text);
    s.readString(text);
    setXText(text);
    s.readString(text);
    setErrText(text);
    return s.readString(legend);
}
template <class S> S& cGraphTrace::write(S& s) const {
    s.writeString(yText);
    s.writeString(xText);
    s.writeString(errText);
    return s.writeString(legend);
}
GRAPH_RECORD_FORMS(cGraphTrace)

cTape& cGraphTrace::writeFrozenTape(cTape& t) const {
    cVar* const vars[3] = {yVar, xVar, errVar};
    writeFrozen(t, vars);
    return t;
}
cFileStream& cGraphTrace::writeFrozenFile(cFileStream& s) const {
    cVar* const vars[3] = {yVar, xVar, errVar};
    writeFrozen(s, vars);
    return s;
}

void cGraphTrace::prepareFrozenRead() {
    if (isFrozen()) {
        releaseCopies();
        return;
    }
    // The bound variables wait aside, as after freezing.
    savedY = yVar;
    savedX = xVar;
    savedErr = errVar;
    yVar = xVar = errVar = nullptr;
    flags |= traceFrozen;
}

cFileStream& cGraphTrace::readFrozenFile(cFileStream& s) {
    prepareFrozenRead();
    uint8_t mask = 0;
    getU8(s, mask);
    if (!s.good()) return s;
    cVar** data[3] = {&yVar, &xVar, &errVar};
    for (int i = 0; i < 3; ++i) {
        if (!(mask & (1 << i))) continue;
        cVar* v = new cVar;
        if (!v) {
            s.setFailed();
            return s;
        }
        *data[i] = v;
    }
    for (int i = 0; i < 3 && s.good(); ++i)
        if (*data[i] && !(*data[i])->readFile(s)) s.setFailed();
    return s;
}

cTape& cGraphTrace::readFrozenTape(cTape& t) {
    prepareFrozenRead();
    uint8_t mask = 0;
    getU8(t, mask);
    cVar** data[3] = {&yVar, &xVar, &errVar};
    for (int i = 0; i < 3 && t.good(); ++i) {
        if (!(mask & (1 << i))) continue;
        cVar* v = new cVar;
        if (v) {
            *data[i] = v;
            v->readTape(t);
        } else {
            // Read into a scratch variable and drop it, so that the tape stays in step.
            cVar scratch;
            scratch.readTape(t);
        }
    }
    return t;
}
