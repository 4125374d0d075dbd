// BITMAP (260), which reads a bitmap file of the run folder into a matrix, and DIRECTORY (266),
// which sets the run folder. Names are resolved against the run folder; the process's working
// folder is never changed.
#include <string>

#include "interp/opcodes.h"
#include "interp/vmBuiltins.h"
#include "interp/vmHandlers.h"
#include "platform/folderCheck.h"
#include "platform/paths.h"
#include "platform/zBitmap.h"

using namespace vmb;

namespace {
// A string scalar operand: present (35), defined (26), text (25), scalar (8), not empty and
// without a NUL byte, which would cut the path the file system sees (`badCode`).
bool nameOperand(cExecutor& x, const cVar* v, int32_t badCode) {
    if (!v) return refuse(x, errStack, nullptr);
    if (!v->data) return refuse(x, errUndefined, v);
    if (v->type != typeString) return refuse(x, errType, v);
    if (v->rank != 0) return refuse(x, errDimension, v);
    const cString& name = v->data->stringValue();
    if (name.length() == 0 || name.first('\0') != cString::npos) return refuse(x, badCode, v);
    return true;
}

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// A stored name as a path: an absolute one stands alone, a relative one lies in the run folder.
std::string inRunFolder(const cExecutor& x, const cString& name) {
    const std::string path = nativePath(std::string_view(name.data(), name.length()));
    if (!path.empty() && path[0] == '/') return path;
    return withSlash(nativePath(std::string_view(x.runText.data(), x.runText.length()))) + path;
}

}  // namespace

// BITMAP(f): one row per pixel row, one column per pixel, each R * 65536 + G * 256 + B.
int32_t vm::bitmap(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    x.errorVarName = nullptr;
    cExStack* stack = x.valueStack;
    cVar* f = stack->peek();
    if (!nameOperand(x, f, errFileOpen)) return vmGoOn;
    std::string path = inRunFolder(x, f->data->stringValue());
    // A name without an extension means a .bmp file.
    const size_t slash = path.rfind('/');
    if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += ".bmp";
    zBitmap picture;
    if (!picture.loadFile(findExistingPath(path).c_str()) || picture.width() <= 0 || picture.height() <= 0) {
        refuse(x, errFileOpen, f);
        return vmGoOn;
    }
    const uint32_t sizes[2] = {uint32_t(picture.height()), uint32_t(picture.width())};
    if (uint64_t(sizes[0]) * sizes[1] > varMaxElements) {
        refuse(x, errCapacity, f);
        return vmGoOn;
    }
    cVar* m = newVariable(x, varComputed, typeNumeric, 2, sizes);
    if (!m) return vmGoOn;
    m->data->fromBitmap(&picture, &x.errorCode);
    if (stopped(x)) {
        vmb::discard(x, m);
        return vmGoOn;
    }
    replaceAt(stack, 0, m);
    return vmGoOn;
}

// DIRECTORY d: an absolute d replaces the run folder, a relative one is taken inside it. A
// folder that does not exist gives 29 and keeps the run folder as it was.
int32_t vm::directory(cExecutor& x, int32_t*) {
    cExStack* stack = x.valueStack;
    if (stopped(x)) {
        stack->pop();
        return vmGoOn;
    }
    x.errorVarName = nullptr;
    const cVar* d = stack->peek();
    if (nameOperand(x, d, errPathNotFound)) {
        const std::string folder = withSlash(inRunFolder(x, d->data->stringValue()));
        if (isExistingFolder(folder)) x.runText = cString(folder.data(), folder.size());
        else refuse(x, errPathNotFound, d);
    }
    stack->pop();
    return vmGoOn;
}

