// The data-file statements and queries: FILE, BINFILE, CLOSE, SIZE, POS, EOF, EXISTS, DELETE and
// READ, READTAB, READLN, WRITE, WRITETAB, WRITELN on a file variable. The operand is the file
// variable's place in the variable table in use; the work is the cVar file operations'.
#include <cfenv>

#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/vmHandlers.h"
#include "interp/vmIoHandlers.h"
#include "values/runErrors.h"

namespace {

// The file variable named by the operand; null (internal error, `entries` operands popped) when
// the operand names none.
cVar* fileVariable(cExecutor& x, int32_t entries) {
    if (x.operand >= 0 && x.operand < x.frameVarCount && x.frameVariables[x.operand])
        return x.frameVariables[x.operand];
    if (!isStopping(x.errorCode)) x.errorCode = errInternal;
    x.valueStack->popN(entries);
    return nullptr;
}

cVar::cOutSettings outSettings(const cExecutor& x) {
    return {x.outWidth, x.outPrecision, x.outFormat, x.outZero};
}

void bind(cExecutor& x, int binary) {
    if (cVar* f = fileVariable(x, 1)) {
        f->bindDataFile(x.valueStack, binary, &x.errorCode, &x.errorVarName);
        f->setDataDirectory(x.runText, &x.errorCode);
    }
}

}  // namespace

int32_t vm::bindText(cExecutor& x, int32_t*) {
    bind(x, 0);
    return vmGoOn;
}

int32_t vm::bindBinary(cExecutor& x, int32_t*) {
    bind(x, 1);
    return vmGoOn;
}

int32_t vm::closeFile(cExecutor& x, int32_t*) {
    if (cVar* f = fileVariable(x, 0)) f->closeFile(&x.errorCode, &x.errorVarName);
    return vmGoOn;
}

int32_t vm::deleteFile(cExecutor& x, int32_t*) {
    if (cVar* f = fileVariable(x, 0)) f->deleteFile(&x.errorCode, &x.errorVarName);
    return vmGoOn;
}

int32_t vm::seekFile(cExecutor& x, int32_t*) {
    if (cVar* f = fileVariable(x, 1)) f->seekFile(x.valueStack, &x.errorCode, &x.errorVarName);
    return vmGoOn;
}

namespace {

// SIZE, POS, EOF and EXISTS push their result even when the query reports an error, unless an
// error already stopped the statement.
enum class query { size, position, atEnd, exists };

int32_t ask(cExecutor& x, query q) {
    if (isStopping(x.errorCode)) return vmGoOn;
    cVar* f = fileVariable(x, 0);
    double value = 0.0;
    if (f) {
        switch (q) {
        case query::size: value = f->fileSize(&x.errorCode, &x.errorVarName); break;
        case query::position: value = f->filePosition(&x.errorCode, &x.errorVarName); break;
        case query::atEnd: value = f->fileAtEnd(&x.errorCode, &x.errorVarName) ? 1.0 : 0.0; break;
        case query::exists: value = f->fileExists(&x.errorCode, &x.errorVarName) ? 1.0 : 0.0; break;
        }
    }
    const bool flag = q == query::atEnd || q == query::exists;
    cVar* r = x.scalarTemp(flag ? typeBool : typeNumeric);
    if (!r || !r->data) {
        x.errorCode = errMemory;
        return vmGoOn;
    }
    if (flag) {
        const uint8_t b = value != 0.0 ? 1 : 0;
        r->data->setBool(&b);
    } else {
        r->data->setReal(value);
    }
    x.push(r);
    return vmGoOn;
}

}  // namespace

int32_t vm::fileSize(cExecutor& x, int32_t*) { return ask(x, query::size); }

int32_t vm::filePosition(cExecutor& x, int32_t*) { return ask(x, query::position); }

int32_t vm::fileExists(cExecutor& x, int32_t*) { return ask(x, query::exists); }

// EOF(INPUT) travels with operand -1.
int32_t vm::atEnd(cExecutor& x, int32_t* status) {
    if (x.operand == -1) return vm::fileAtEnd(x, status);
    return ask(x, query::atEnd);
}

int32_t vm::readItems(cExecutor& x, int32_t*) {
    if (cVar* f = fileVariable(x, x.listCount)) f->readItems(x.valueStack, x.listCount, &x.errorCode, &x.errorVarName);
    std::feclearexcept(FE_ALL_EXCEPT);
    return vmGoOn;
}

int32_t vm::readTable(cExecutor& x, int32_t*) {
    if (cVar* f = fileVariable(x, x.listCount)) f->readTable(x.valueStack, x.listCount, &x.errorCode, &x.errorVarName);
    std::feclearexcept(FE_ALL_EXCEPT);
    return vmGoOn;
}

int32_t vm::readLine(cExecutor& x, int32_t*) {
    if (cVar* f = fileVariable(x, 1)) f->readLine(x.valueStack, &x.errorCode, &x.errorVarName);
    std::feclearexcept(FE_ALL_EXCEPT);
    return vmGoOn;
}

int32_t vm::writeItems(cExecutor& x, int32_t*) {
    if (cVar* f = fileVariable(x, x.listCount))
        f->writeItems(x.valueStack, x.listCount, outSettings(x), false, &x.errorCode, &x.errorVarName);
    if (!isStopping(x.errorCode)) x.checkFpuStatus();
    return vmGoOn;
}

int32_t vm::writeLine(cExecutor& x, int32_t*) {
    if (cVar* f = fileVariable(x, x.listCount))
        f->writeItems(x.valueStack, x.listCount, outSettings(x), true, &x.errorCode, &x.errorVarName);
    std::feclearexcept(FE_ALL_EXCEPT);
    return vmGoOn;
}

int32_t vm::writeTable(cExecutor& x, int32_t*) {
    if (cVar* f = fileVariable(x, x.listCount))
        f->writeTable(x.valueStack, x.listCount, outSettings(x), &x.errorCode, &x.errorVarName);
    if (!isStopping(x.errorCode)) x.checkFpuStatus();
    return vmGoOn;
}

