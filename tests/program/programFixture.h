// A program window's files over real program editors (on the synthetic fixed-cell font) with
// the recording window and documents, in a fresh folder per test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../editor/testFiles.h"
#include "compiler/cProc.h"
#include "compiler/messageSink.h"
#include "editor/cProgEditor.h"
#include "interp/cExModule.h"
#include "interp/linkHost.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/test/zTestScript.h"
#include "program/programFiles.h"
#include "program/testing/recordingProgramHost.h"

// Gives each test a cProgramFiles over two real editors, a recording host and two recording
// documents. SetUp installs the synthetic font and empties the folder before it builds them. A
// test fills the editors with setText, sets the path with name, then saves and opens through files
// or through a second cProgramFiles on the same editors. compile creates the code holder on first
// use and marks the text as compiled; make links that code, so it must come after compile.
inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

struct programFixture : ::testing::Test {
    zTestApp t;
    zTestScript script;
    std::unique_ptr<zFont> font;
    zWindow frame{nullptr};
    std::string dir;
    cRecordingProgramHost host;
    cRecordingDocument report, draft;
    cProgEditor* ed = nullptr;
    cProgEditor* extra = nullptr;
    std::unique_ptr<cProgramFiles> files;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Cell", 500, 800, 200)});
        font = std::make_unique<zFont>("Cell", -20);
        frame.move(0, 0, 800, 600);
        t.app().setMainFrame(&frame);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = (std::filesystem::temp_directory_path() / "cavorin-program" / info->test_suite_name() / info->name())
                  .string() + "/";
        // Files left by an earlier run would otherwise be taken for the previous version, and a
        // first save would find something to back up.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        host.folder = dir;
        host.owner = &frame;
        host.makeInputEditor = [this] { return makeEditor(1); };
        ed = makeEditor(0);
        extra = makeEditor(0);
        files = std::make_unique<cProgramFiles>(&host, ed, extra, &report, &draft);
    }
    void TearDown() override {
        // The files object holds pointers to both editors, so it goes before them. The editors go
        // before the font, which is a member and outlives this method.
        files.reset();
        delete ed;
        delete extra;
        t.app().setMainFrame(nullptr);
        zFontCatalogue::useInstalled();
    }
    // The caller owns the editor and must delete it while the frame and the font still exist,
    // unless it hands it on. The fonts are set before the glyph cells are computed from them.
    cProgEditor* makeEditor(int32_t plainText) {
        auto* e = new cProgEditor(&frame, nullptr, 0, 0, plainText, nullptr, nullptr);
        e->setFonts(font.get(), font.get());
        e->computeGlyphCells();
        e->move(0, 0, 400, 300);
        return e;
    }
    // Replaces an editor's text by plain lines, never compiled, with no history.
    static void setText(cProgEditor* e, const std::vector<std::string>& lines) {
        e->clearText();
        int32_t i = 0;
        for (const std::string& l : lines) e->insertLineAsIs(i++, l.data(), int32_t(l.size()));
        // The insertions above count as edits. Clearing both the undo ring and the operation
        // manager makes the text look freshly loaded, and a mark of -1 matches no compiled state.
        e->undoRing().reset();
        e->text().opManager().clear();
        e->undoRing().compiledMark = -1;
    }
    std::vector<std::string> textOf(cProgEditor* e) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < e->text().lineCount(); ++i) out.push_back(e->lineString(i));
        return out;
    }
    // Compiles the program text into the window's holder; the text then counts as compiled.
    void compile() {
        // Later calls reuse the holder, so a test may compile again after changing the text.
        if (!files->code) {
            files->code = new cProc(&files->programModule, &files->programModule);
            files->programModule.code = files->code;
        }
        cMessageLog log;
        // A failed assertion returns from this helper, not from the test that called it, and the
        // text then stays marked as uncompiled.
        ASSERT_GE(files->code->compile(ed, &log, nullptr, nullptr), 0);
        ASSERT_EQ(files->code->hasErrors, 0);
        ASSERT_NE(files->code->compiledModule, nullptr);
        ed->undoRing().compiledMark = ed->undoRing().current;
        ed->setCompiledCode(files->code);
    }
    // Makes the program as Make does before an executable is written: tables, then the link.
    void make() {
        struct pane : cLinkMessages {
            void addLinkError(int32_t, int32_t, const cString& text, cModule*) override { ADD_FAILURE() << text.str(); }
        } messages;
        ASSERT_TRUE(files->programModule.prepareLinkTables(true));
        // The link runs against the program's own module directory. The one in force before is put
        // back afterwards, so that the global setting does not leak into the next test.
        cModuleDirectory* before = moduleDirectory();
        setModuleDirectory(&programModuleDirectory());
        EXPECT_TRUE(files->code->compiledModule->link(messages));
        setModuleDirectory(before);
    }
    void name(const std::string& file) { files->programFile.setPath((dir + file).c_str()); files->programModule.fileName->setPath((dir + file).c_str()); }
};
