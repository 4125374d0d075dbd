// The fixture of the Format dialog tests: a test application over four synthetic faces listed
// as the installed fonts, and a picture of an open dialog written under build/pictures.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "docdialogs/formatDialogTemplates.h"
#include "platform/core/zApp.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/test/zTestApp.h"
#include "shell/sharedLists.h"

class FormatDialogTest : public ::testing::Test {
protected:
    // Positions in the installed-font list.
    static constexpr int32_t arial = 0, courier = 1, times = 2, zeta = 3;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Arial", 500, 800, 200),
                                      zSyntheticFace::fixed("Courier New", 600, 800, 200),
                                      zSyntheticFace::fixed("Times New Roman", 450, 800, 200),
                                      zSyntheticFace::fixed("Zeta Sans", 550, 800, 200)});
        const zDisplay screen(zDisplay::kindWindow, nullptr, zDisplayCaps{});
        buildFontList(screen, nullptr);
        registerFormatDialogs();
    }
    void TearDown() override { zFontCatalogue::useInstalled(); }

    // An idle round inside the dialog of this template writes its picture; for runIdle(1).
    void pictureAtIdle(int32_t templateId, const char* fileName) {
        picture_ = {templateId, fileName};
        t.app().idle().add(&picture_, &writePicture);
    }

    zTestApp t;

private:
    struct pictureRequest {
        int32_t templateId;
        const char* fileName;
    } picture_{};

    static int32_t writePicture(void* request) {
        auto* r = static_cast<pictureRequest*>(request);
        zApp::instance()->idle().remove(request, &writePicture);
        zFormDialog* d = zFormDialog::findOpen(r->templateId);
        if (!d) return 0;
        zApp::instance()->processEvents();
        const std::filesystem::path dir(CAVORIN_PICTURES_DIR);
        std::filesystem::create_directories(dir);
        saveWindowPicture(*d, (dir / r->fileName).string());
        return 0;
    }
};
