// A program window double with its program editor and message pane on the synthetic
// fixed-cell font, and modules standing for the program ("Main") and a module "Solver".
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/cProc.h"
#include "editor/cEditor.h"
#include "editor/testing/recordingProgramPanes.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/zTestApp.h"
#include "program/cMsgEditor.h"

// Builds a program editor and a message pane in one frame window on a fixed-cell synthetic font,
// with doubles for the modules messages belong to. A module handed to the pane is just the address
// of a fakeModule under another type, so it can be compared or cast back but must not be used as a
// real cModule. SetUp joins editor and pane in both directions, so edits in the one reach the
// entries of the other, and tests read the outcome through lines() and sourceLines().
struct fakeModule : cSourceModule {
    fakeModule(const char* name, bool parent) : name_(name), parent_(parent) {}
    cString moduleName() const override { return cString(name_); }
    bool hasParentModule() const override { return parent_; }
    // The program-side identity the pane's entries keep.
    cModule* module() { return reinterpret_cast<cModule*>(this); }

private:
    const char* name_;
    bool parent_;
};

struct modulesDouble : cMessageModules {
    cModule* moduleOf(const cSourceModule* source) override {
        return reinterpret_cast<cModule*>(const_cast<cSourceModule*>(source));
    }
    // Undoes the cast made by fakeModule::module(). The round trip relies on cSourceModule sitting
    // at the start of fakeModule, so keep it the first base.
    const cSourceModule* sourceOf(cModule* module) override { return reinterpret_cast<cSourceModule*>(module); }
};

struct messagePaneFixture : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zFont> font;
    zWindow frame{nullptr};
    recordingProgramPanes window;
    modulesDouble modules;
    fakeModule main{"Main", false};
    fakeModule solver{"Solver", true};
    // Takes the address of main, so it must be declared after it.
    cProc mainCode{main.module(), &main};
    std::unique_ptr<cEditor> ed;
    std::unique_ptr<cMsgEditor> pane;

    void SetUp() override {
        // The face has to be in the catalogue before a font named "Cell" is created from it.
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Cell", 500, 800, 200)});
        font = std::make_unique<zFont>("Cell", -20);
        frame.move(0, 0, 800, 600);
        t.app().setMainFrame(&frame);
        ed = std::make_unique<cEditor>(&frame, nullptr, 0, 500, 0);
        ed->setFonts(font.get(), font.get());
        ed->move(0, 0, 640, 300);
        ed->show();
        ed->setProgramWindow(&window);
        ed->setCompiledCode(&mainCode);
        pane = std::make_unique<cMsgEditor>(&frame, nullptr);
        pane->setFonts(font.get(), font.get());
        pane->move(0, 300, 640, 160);
        pane->show();
        pane->setProgramWindow(&window);
        pane->setModules(&modules);
        pane->setProgramEditor(ed.get());
        // The editor keeps pointing into this pane's own list, so a test that replaces the pane
        // has to make this call again.
        ed->setErrorList(&pane->errorList());
        window.name(ed.get(), "editor");
        window.name(pane.get(), "messages");
        t.driver().idle();
    }
    // The catalogue choice is static and would carry over into later tests, so it is put back once
    // the windows using the font are gone.
    void TearDown() override {
        pane.reset();
        ed.reset();
        t.app().setMainFrame(nullptr);
        zFontCatalogue::useInstalled();
    }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < pane->text().lineCount(); ++i) out.push_back(pane->lineString(i));
        return out;
    }
    std::vector<int32_t> sourceLines() {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < pane->errorList().count(); ++i) out.push_back(pane->errorList().at(i).sourceLine);
        return out;
    }
    // Fills the editor with "x0 = 0", "x1 = 1" and so on, so a line's text tells which row it
    // started on.
    void setProgram(int32_t n) {
        ed->clearText();
        for (int32_t i = 0; i < n; ++i) {
            const std::string s = "x" + std::to_string(i) + " = " + std::to_string(i);
            ed->insertLineAsIs(i, s.data(), int32_t(s.size()));
        }
        // Drops the records left by the filling, so that the first undo in a test reverts the
        // test's own edit.
        ed->undoRing().reset();
        ed->text().opManager().clear();
        ed->syncScrollRange();
        ed->setCaret(0, 0);
    }
};
