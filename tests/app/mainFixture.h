// The main window on a fresh ini and installation folder, with the doubles of the Report and
// Draft and of the run side, or (doubles off) with the real ones.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/cMain.h"
#include "equation/cEquation.h"
#include "graph/cGraph.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/zTestApp.h"
#include "program/testing/recordingRunControl.h"
#include "program/testing/testDocumentPanes.h"
#include "shell/buttonArt.h"
#include "shell/commandIds.h"
#include "shell/menuResources.h"
#include "shell/shellDialogTemplates.h"
#include "viewers/viewerKinds.h"

// Gives each test its own folder, registers the resources, dialogs and object kinds the main
// window uses, and builds that window on request. A test calls start() after SetUp, or passes
// setup() to code that makes the window itself, as the journeys do. The setup holds pointers into
// the fixture, so a window must not outlive it. The folder is left in place afterwards and emptied
// by the next SetUp.
struct mainFixture : ::testing::Test {
    std::unique_ptr<zTestApp> t;
    cTestDocumentMaker docs;
    cRecordingRunControl run;
    std::unique_ptr<cMain> main;
    std::string dir;
    uint64_t freeMemory = uint64_t(1) << 30;
    bool doubles = true;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Courier New", 500, 800, 200),
                                      zSyntheticFace::fixed("Helv", 500, 800, 200),
                                      zSyntheticFace::fixed("Times New Roman", 500, 800, 200)});
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name make the folder, so tests do not share files; the closing slash lets
        // callers append names directly, as in dir + "user/".
        dir = (std::filesystem::temp_directory_path() / "cavorin-app" / info->test_suite_name() / info->name())
                  .string() +
              "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "user");
        std::filesystem::create_directories(dir + "install/samples");
        registerShellResources();
        registerShellDialogs();
        registerButtonBitmaps();
        registerObjectKinds();
    }
    void TearDown() override {
        // The application lets go of the frame before the window is destroyed, and the window goes
        // before the application it runs in.
        if (t) t->app().setMainFrame(nullptr);
        main.reset();
        t.reset();
        zFontCatalogue::useInstalled();
    }
    cMainSetup setup(uint32_t withheld = 0) {
        cMainSetup s;
        s.places = {dir + "user/", dir + "install/", dir + "user/registry.ini"};
        if (doubles) {
            s.documents = &docs;
            s.run = &run;
        }
        s.withheld = withheld;
        // Reads the field at each call, so a test can change freeMemory after the window is built.
        s.freeMemory = [this] { return freeMemory; };
        s.firstWaitMs = 0;
        s.splashMs = 0;
        return s;
    }
    void start(const std::string& cmdLine = {}, uint32_t withheld = 0) {
        // An existing application is kept, so a test can start again after exitAndClose() on the
        // same folder and ini; cmdLine then has no effect.
        if (!t) t = std::make_unique<zTestApp>(cmdLine);
        main = std::make_unique<cMain>(setup(withheld));
        t->app().setMainFrame(main.get());
    }
    void exitAndClose() {
        main->mainCommand(cmdExit);
        t->app().setMainFrame(nullptr);
        main.reset();
    }
    // A file that cannot be opened reads as an empty string, so ini() is empty when no ini was
    // written.
    static std::string fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string ini() { return fileBytes(dir + "user/Cavorin.ini"); }
    void writeIni(const std::string& text) { std::ofstream(dir + "user/Cavorin.ini", std::ios::binary) << text; }
    int32_t command(int32_t id) { return main->onCommand(zCommandEvt{id, nullptr, notifyMenu}); }
};
