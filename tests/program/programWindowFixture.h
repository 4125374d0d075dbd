// Program windows in an MDI frame on the synthetic fonts, with recording document panes, in a
// fresh folder per test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/cEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/zTestApp.h"
#include "platform/test/zTestScript.h"
#include "program/cModuleDlg.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "program/splitBars.h"
#include "program/testing/recordingRunControl.h"
#include "program/testing/testDocumentPanes.h"

// Builds real cProgram windows in one frame and gives them recorders for everything outside the
// window: documents, run control, the program list and recent files. open copies autoSize, ownRun
// and formatBar into the links, so a test sets them before opening a window. Windows are held in
// the test's own pointers and are gone before TearDown clears the frame. saveAs, bytes and write
// work on files in the test folder, so a test can save a program, alter its bytes and open it
// again.
struct programWindowFixture : ::testing::Test {
    zTestApp t;
    zTestScript script;
    std::unique_ptr<zMDIAppFrame> frame;
    cTestDocumentMaker docs;
    cRecordingRunControl run;
    cRecordingProgramList programs;
    std::vector<std::string> recent;
    std::string dir;
    bool autoSize = true;
    // The window runs with its own run side instead of the recording one.
    bool ownRun = false;
    bool ignoreWarnings = false;
    // The document format bar the windows tell about focus changes; none unless a test gives one.
    cToolBar* formatBar = nullptr;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Courier New", 500, 800, 200),
                                      zSyntheticFace::fixed("Helv", 500, 800, 200)});
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 1000, 700);
        t.app().setMainFrame(frame.get());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = (std::filesystem::temp_directory_path() / "cavorin-window" / info->test_suite_name() / info->name())
                  .string() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The application must let go of the frame before the frame is destroyed.
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }
    // The links point at members of the fixture, so a window must not outlive the test. An empty
    // path with a number gives a new untitled program, which is what newProgram asks for.
    std::unique_ptr<cProgram> open(const std::string& path, int32_t untitled = 0, bool quiet = false) {
        cProgramWindowLinks links;
        links.documents = &docs;
        links.run = ownRun ? nullptr : &run;
        // The flag is looked up at each call, so a test can change it while the window is open.
        links.ignoreWarnings = [this] { return ignoreWarnings; };
        links.programs = &programs;
        links.panesAutoSize = autoSize;
        links.addRecentFile = [this](const std::string& p) { recent.push_back(p); };
        links.formatBar = formatBar;
        auto w = std::make_unique<cProgram>(frame.get(), path, untitled, quiet, links);
        w->move(0, 0, 600, 400);
        return w;
    }
    std::unique_ptr<cProgram> newProgram(int32_t n = 1) { return open("", n); }
    // Saves a new program under the name in the test folder.
    void saveAs(cProgram& w, const std::string& file) {
        w.files().programFile.setPath((dir + file).c_str());
        // The number marks the program as untitled, so it is cleared once the program has a path.
        w.files().untitledNumber = 0;
        ASSERT_TRUE(w.files().saveProgram());
    }
    std::string bytes(const std::string& file) {
        std::ifstream in(dir + file, std::ios::binary);
        // Binary mode keeps CR LF pairs and zero bytes as they are, which the comparisons and the
        // byte searches rely on.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const std::string& file, const std::string& data) {
        std::ofstream(dir + file, std::ios::binary) << data;
    }
    // The cast holds because docs makes the documents of these windows, and they are recording
    // ones.
    cRecordingDocument& reportOf(cProgram& w) { return *static_cast<cRecordingDocument*>(w.files().report); }
};
