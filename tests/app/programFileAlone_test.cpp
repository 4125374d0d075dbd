// A program file saved from its models with no window: the Report, the Draft, the program text
// and the Extra module read from a file the program window saved, with its module list and
// compiled code, written again byte for byte as the window's Save wrote them, and shown alike
// when opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/cProc.h"
#include "doceditor/cDocLayout.h"
#include "editor/programTextFile.h"
#include "platform/gdi/zDisplay.h"
#include "progfile/progFileHeader.h"
#include "progfile/programFileWriter.h"
#include "realWindowFixture.h"
#include "shell/commandIds.h"
#include "shell/documentOptions.h"
#include "util/cFileStream.h"

namespace {

struct programFileAlone : realWindowFixture {
    cDocumentOptions options;
    zDisplayCaps caps;
    std::unique_ptr<zDisplay> screen;

    void SetUp() override {
        realWindowFixture::SetUp();
        options.foreground = zRgb(0, 0, 0);
        options.background = zRgb(255, 255, 255);
        caps.dpiX = caps.dpiY = 96;
        screen = std::make_unique<zDisplay>(zDisplay::kindWindow, nullptr, caps);
    }
    void setUp(cDocLayout& d) {
        d.setUpDocument(options, *screen);
        d.takePrinterAndViewScales();
        ASSERT_TRUE(d.appendPage());
    }
    static std::vector<std::string> linesOf(cProgramText& text) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < text.lineCount(); ++i) {
            const int32_t n = text.storedLength(i);
            out.emplace_back(n > 0 ? text.lineText(i, 0) : "", size_t(n));
        }
        return out;
    }
    static std::vector<std::string> storedLinesOf(cEditor* e) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < e->text().lineCount(); ++i) {
            const int32_t n = e->text().lineLength(i);
            out.emplace_back(n > 0 ? e->text().lineText(i, 0) : "", size_t(n));
        }
        return out;
    }
};

TEST_F(programFileAlone, AProgramFileSavedWithoutAWindowIsTheWindowsSaveAndOpensAlike) {
    cProgram* p = open();
    setProgram(p, {"a = 1", "FOR i = 1 TO 3", "+{a += i", "+}PRINTLN a"});
    cProgramFiles& f = p->files();
    setProgramText(static_cast<cEditor*>(f.extraEditor), {"c = 2"});
    t->driver().type(*report(p), "The report's text");
    t->driver().type(*draft(p), "Draft text, not saved");
    settle();
    command(cmdCompile);
    settle();
    ASSERT_NE(f.code, nullptr);
    ASSERT_NE(f.code->compiledModule, nullptr);
    const std::string byWindow = dir + "window.cav", alone = dir + "alone.cav";
    t->script().dialogs().fileSave().answer(byWindow);
    command(cmdSaveAs);
    ASSERT_EQ(f.programFile.fullName().str(), byWindow);
    const std::string windowBytes = fileBytes(byWindow);
    ASSERT_FALSE(windowBytes.empty());

    // The models read back from the window's file without a window; the module list and the
    // compiled code are models already.
    cProgFileHeader header;
    cDocLayout reportModel, draftModel;
    setUp(reportModel);
    setUp(draftModel);
    cProgramText program, extra;
    bool changed = true, extraChanged = true;
    {
        cFileStream s(byWindow.c_str(), 'r');
        ASSERT_TRUE(header.read(s));
        cString input;
        s.readString(input);
        ASSERT_EQ(reportModel.loadDocument(s), 1);
        ASSERT_EQ(draftModel.loadDocument(s), 1);
        ASSERT_NE(header.extraOffset, 0u);
        ASSERT_TRUE(s.seek(header.extraOffset));
        ASSERT_TRUE(extra.readStored(s, extraChanged));
    }
    ASSERT_TRUE(loadProgramText(byWindow, program, changed));
    EXPECT_FALSE(changed);
    cStoredProgramText programText(program, changed), extraText(extra, extraChanged);
    cProgramFileModels m;
    m.header = &header;
    m.inputFile = f.inputFile.fullName().str();
    m.report = &reportModel;
    m.draft = &draftModel;
    m.program = &programText;
    m.modules = f.moduleList;
    m.code = f.code;
    m.extra = &extraText;
    ASSERT_TRUE(saveProgramFile(alone, m));
    EXPECT_EQ(fileBytes(alone), windowBytes);

    // Without code compiled from the text as it stands, none is written, as the window does.
    cStoredProgramText changedText(program, true);
    m.program = &changedText;
    ASSERT_TRUE(saveProgramFile(alone, m));
    cProgFileHeader uncompiled;
    {
        cFileStream s(alone.c_str(), 'r');
        ASSERT_TRUE(uncompiled.read(s));
    }
    EXPECT_EQ(uncompiled.codeOffset, 0u);
    EXPECT_NE(uncompiled.textOffset, 0u);
    // A file that cannot be made is a status, not a message.
    const size_t boxes = t->script().boxes().size();
    EXPECT_FALSE(saveProgramFile(dir + "missing/alone.cav", m));
    EXPECT_EQ(t->script().boxes().size(), boxes);
    m.program = &programText;
    ASSERT_TRUE(saveProgramFile(alone, m));

    const std::vector<std::string> programShown = storedLinesOf(p->programEditor());
    const std::vector<std::string> typed = mainText(report(p));
    t->script().answerAll(idNo);
    command(cmdClose);
    t->script().answerAll(0);
    settle();
    ASSERT_TRUE(main->programs().empty());

    // What a program window shows of a file: program, Extra, Report and Draft, and whether its
    // code still stands for its text.
    struct shown {
        std::vector<std::string> program, extra, report, draft;
        bool codeCurrent;
        bool operator==(const shown&) const = default;
    };
    auto openAndShow = [&](const std::string& path) {
        t->script().fileOpen().answer(path);
        main->mainCommand(cmdOpen);
        settle();
        shown out{};
        if (main->programs().size() != 1u) return out;
        cProgram* q = main->programs()[0];
        out = {storedLinesOf(q->programEditor()), storedLinesOf(static_cast<cEditor*>(q->files().extraEditor)),
               mainText(report(q)), mainText(draft(q)), !q->programEditor()->undoRing().needsCompiling()};
        command(cmdClose);
        settle();
        return out;
    };
    const shown fromWindow = openAndShow(byWindow);
    EXPECT_EQ(fromWindow.program, programShown);
    EXPECT_EQ(fromWindow.program, linesOf(program));
    EXPECT_EQ(fromWindow.extra, linesOf(extra));
    EXPECT_EQ(fromWindow.report, typed);
    EXPECT_EQ(fromWindow.report, std::vector<std::string>{"The report's text"});
    EXPECT_TRUE(fromWindow.codeCurrent);
    EXPECT_TRUE(openAndShow(alone) == fromWindow);
}

}  // namespace
