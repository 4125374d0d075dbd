// libFuzzer target for the equation clipboard record: the first byte chooses the equation and
// caret pasted into (a plain row, an empty row of a rows template, a fraction's numerator),
// the rest is the record as another program may have put it on the clipboard. Paste must
// refuse a damaged record whole; what it takes must leave a valid equation, and Undo and Redo
// must step over it cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "equation/testing/eqDialogFake.h"
#include "equation/testing/eqTestKit.h"
#include "platform/core/zToolkit.h"
#include "platform/font/zFont.h"
#include "platform/test/imageDisplay.h"

namespace {

struct target {
    const char* notation;
    int caret;
};
const target targets[] = {
    {"{[1,1]{xy}}", 4},
    {"{[1,1]{x}{}}", 6},
    {"{[1,1]{x{[4,1]{a}{b}}y}}", 7},
};

struct bench {
    eqTestServices services;
    cDocInfo doc;
    ImageDisplay screen{600, 300};
    eqDialogFake dialog;
    std::vector<uint8_t> tapes[std::size(targets)];

    bench() {
        services.screen = &screen;
        eqBindFonts(doc, services.faceNames);
        screen.pushFont(zFont::stockDeviceDefault());
        for (size_t i = 0; i < std::size(targets); ++i) {
            cEqModel m;
            eqParse(targets[i].notation, m);
            m.baseSize = 12;
            tapes[i] = eqTapeOf(m);
        }
    }
};

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_eqpaste: %s\n", what);
    std::abort();
}

}  // namespace

// fontconfig keeps what it parsed from its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the writer measures on an image
    ensureToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The services' double keeps every font a record asks for: a fresh one now and then keeps
    // a long run within its memory limit.
    static std::unique_ptr<bench> fresh;
    static uint32_t runs = 0;
    if (!fresh || ++runs % 20000 == 0) fresh = std::make_unique<bench>();
    bench& b = *fresh;
    const size_t which = data[0] % std::size(targets);
    b.services.clip.empty();
    if (!b.services.clip.setData(cEqWriter::equationClipboardFormat(), data + 1, size - 1)) return 0;
    const std::vector<uint8_t>& tape = b.tapes[which];
    cEqWriter w(tape.data(), uint32_t(tape.size()), b.services, b.doc);
    if (!w.isValid()) fail("the target equation does not load");
    w.attachDialog(&b.dialog, &b.screen);
    // At zoom 1 the size tables come from the service's cache instead of being drawn again.
    w.zoom = 1;
    w.buildSizeTables();
    w.layout();
    w.caret = targets[which].caret;
    w.groups.findCurrent(w, w.caret);
    const std::vector<uint8_t> chars = w.chars, kinds = w.kinds;
    w.beginStep(0);
    const bool pasted = w.paste();
    w.endStep();
    if (!pasted) {
        if (w.chars != chars || w.kinds != kinds || w.canUndo()) fail("a refused paste changed the equation");
        return 0;
    }
    if (!eqModelIsValid(w)) fail("a paste left an invalid equation");
    w.layout();
    if (!w.undo()) fail("a paste cannot be undone");
    if (w.chars != chars || w.kinds != kinds) fail("Undo of a paste did not restore the equation");
    if (!w.redo()) fail("a paste cannot be redone");
    if (!eqModelIsValid(w)) fail("Redo of a paste left an invalid equation");
    return 0;
}
