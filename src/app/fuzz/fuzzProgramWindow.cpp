// libFuzzer target: any bytes opened by the desktop's main window as a program file or, behind a
// stand-alone document's header, as a Report, in a real program window (offscreen, the real
// documents, editors and shell), then shown as a person sees them: both document tabs with and
// without the ruler, the margins and the special characters, every object selected (its frame
// and handles), the whole window painted each time, and the window closed again. Damaged bytes
// must be refused or shown: no crash, no hang, no leak, no undefined behaviour.
//   byte 0, bit 0: 0 the rest is the whole file, 1 the rest is a document after a valid header.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/cMain.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "progfile/progFileHeader.h"
#include "program/cProgram.h"
#include "shell/buttonArt.h"
#include "shell/commandIds.h"
#include "shell/menuResources.h"
#include "shell/shellDialogTemplates.h"
#include "util/cFileStream.h"
#include "util/fuzz/fuzzFolder.h"
#include "viewers/viewerKinds.h"

namespace {

std::string folder;

struct desktop {
    std::unique_ptr<zTestApp> test;
    std::unique_ptr<cMain> main;

    desktop() {
        zTestHooks::onUnexpected = [](const std::string&) {};
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Courier New", 500, 800, 200),
                                      zSyntheticFace::fixed("Helv", 500, 800, 200),
                                      zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200),
                                      zSyntheticFace::fixed("Symbol", 500, 800, 200)});
        registerShellResources();
        registerShellDialogs();
        registerButtonBitmaps();
        registerObjectKinds();
        ::mkdir((folder + "user").c_str(), 0700);
        ::mkdir((folder + "install").c_str(), 0700);
        test = std::make_unique<zTestApp>();
        // Every question answered No or OK: nothing is saved over the input.
        test->script().answerAll(idNo);
        cMainSetup s;
        s.places = {folder + "user/", folder + "install/", folder + "user/registry.ini"};
        s.freeMemory = [] { return uint64_t(1) << 32; };
        s.firstWaitMs = 0;
        s.splashMs = 0;
        main = std::make_unique<cMain>(s);
        test->app().setMainFrame(main.get());
        main->move(0, 0, 800, 600);
        settle();
        // The untitled program of the start closes: each input opens alone.
        command(cmdCloseAll);
        settle();
    }
    void settle() { test->driver().drain(300); }
    void command(int32_t id) {
        main->onCommand(zCommandEvt{id, nullptr, notifyMenu});
        settle();
    }
    void paint() {
        zBitmap shot;
        grabWindow(*main, shot);
    }
    // What a person looks at in a window that opened: each document tab, plain, then with the
    // ruler, the margins and the special characters shown and every object selected.
    void look() {
        cProgram* p = main->activeProgram();
        if (!p) return;
        paint();
        for (int32_t tab : {cmdReportTab, cmdDraftTab}) {
            command(tab);
            // The document's own commands go to it once it has the focus, as after a click.
            if (cPane* pane = tab == cmdReportTab ? p->reportPane() : p->draftPane()) pane->setFocus();
            settle();
            paint();
            for (int32_t view : {cmdViewRuler, cmdViewMargins, cmdViewSpecialCharacters, cmdSelectAll}) command(view);
            paint();
            for (int32_t view : {cmdViewRuler, cmdViewMargins, cmdViewSpecialCharacters}) command(view);
        }
    }
};

void writeInput(const uint8_t* data, size_t size, bool behindHeader) {
    const std::string path = folder + "f.cav";
    if (behindHeader) {
        cFileStream s(path.c_str(), 'w');
        cProgFileHeader h;
        h.init(true);
        h.flags |= headerStandalone;
        h.write(s);
        if (size) s.write(data, size);
        s.close();
        return;
    }
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

}  // namespace

// fontconfig keeps what it parsed from its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    folder = fuzzFolder("window");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Kept to the end of the process: the toolkit is not taken down between inputs.
    static desktop& d = *new desktop;
    writeInput(data + 1, size - 1, (data[0] & 1) != 0);
    d.main->openProgramWindow(folder + "f.cav", false, false);
    d.settle();
    d.look();
    d.command(cmdCloseAll);
    return 0;
}
