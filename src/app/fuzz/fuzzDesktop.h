// What the desktop's fuzz targets share: the application in test mode (offscreen), a main
// frame, fixed synthetic faces, every object kind the program registers and the equation
// service, so that documents and objects are read, laid out and written as the program does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/cMain.h"
#include "doceditor/cDocEditor.h"
#include "equation/cEqEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

struct fuzzDesktop {
    std::unique_ptr<zTestApp> test;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    cEqEditor equations;
    std::unique_ptr<ImageDisplay> screen;
    std::string folder;

    fuzzDesktop() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        test = std::make_unique<zTestApp>();
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200),
                                      zSyntheticFace::fixed("Symbol", 500, 800, 200)});
        installedFontList().build({"Times New Roman", "Arial", "Symbol"}, {});
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 1000, 800);
        test->app().setMainFrame(frame.get());
        registerObjectKinds();
        screen = std::make_unique<ImageDisplay>(200, 100);
        equations.rebindFonts(installedFontList());
        equations.setScreenDisplay(screen.get());
        setEquationService(&equations);
        options.foreground = zRgb(0, 0, 0);
        options.background = zRgb(255, 255, 255);
        char name[] = "/tmp/cav_fuzz_desktop_XXXXXX";
        if (mkdtemp(name)) folder = name;
    }

    // The bytes as a file of the private folder.
    std::string written(const char* name, const uint8_t* data, size_t size) const {
        const std::string path = folder + "/" + name;
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            if (size) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        return path;
    }

    std::unique_ptr<cDocEditor> editor() {
        auto ed = std::make_unique<cDocEditor>(frame.get(), nullptr, options);
        ed->move(0, 0, 600, 400);
        return ed;
    }

    // Every object's tape form out, and read back as a paste that is dropped again.
    static void copyAndPasteObjects(cObjectList& list) {
        const int32_t n = list.count() < 256 ? list.count() : 256;
        int16_t indices[256];
        for (int32_t i = 0; i < n; ++i) indices[i] = int16_t(i);
        cTape copy;
        list.copyToTape(copy, indices, n);
        if (!copy.good()) return;
        cTape back = cTape::cTapeOnBuffer(static_cast<const void*>(copy.buffer()), copy.position());
        list.pasteFromTape(back, n, 0);
    }
};
