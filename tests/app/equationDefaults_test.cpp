// The equation editor's remembered options in the running program: a new equation starts from
// the ini's equation-editor line, and what the dialog changes is written back at exit.
#include <gtest/gtest.h>

#include "docmodel/cDocInfo.h"
#include "equation/cEqEditor.h"
#include "equation/eqModel.h"
#include "equation/eqScriptKit.h"
#include "equation/testing/eqTestKit.h"
#include "mainFixture.h"
#include "platform/dlg/zComboBox.h"
#include "util/cTape.h"

namespace {

// What a new equation was written with.
struct equationOptions {
    int32_t baseSize = 0, lineSpacing = 0, uprightLength = 0, optionFlags = 0;
};

struct equationDefaultsTest : mainFixture {
    cDocInfo doc;
    eqDialogHook hook;

    void SetUp() override {
        mainFixture::SetUp();
        eqBindFonts(doc, {"Times New Roman", "Courier New", "Helv"});
        doc.hScale = doc.vScale = doc.layoutScale = 96 / 25.4;
        doc.requestedSize = 12;
    }
    // A new equation edited in the real dialog; its options as written after OK.
    equationOptions editNew(std::function<void(cEqDlg&)> body) {
        cTape tape;
        cEqMeasures m;
        hook.body = std::move(body);
        zDialogScriptHook* const previous = dialogScriptHook();
        setDialogScriptHook(&hook);
        const bool ok = equationService()->edit(main.get(), tape, doc, m);
        setDialogScriptHook(previous);
        EXPECT_TRUE(ok);
        cEqModel model;
        cTape written = cTape::cTapeOnBuffer(tape.buffer(), tape.position());
        EXPECT_TRUE(readEquationTape(written, model));
        return {model.baseSize, model.lineSpacing, model.uprightLength, model.optionFlags};
    }
};

}  // namespace

TEST_F(equationDefaultsTest, aNewEquationTakesTheIniLineAndTheDialogsChangesAreSavedAtExit) {
    // Line spacing 30, maximum name length 6 (+1), base size 18, the flags stored complemented:
    // automatic spacing on, the document's base size not inherited.
    writeIni("[eqeditor]\n,, 30 7 18 2\n");
    start();
    ASSERT_NE(equationService(), nullptr);
    const equationOptions first = editNew([&](cEqDlg& d) {
        t->driver().type(*d.pane(), "x");
        ASSERT_TRUE(d.control(11)->userClick());
    });
    EXPECT_EQ(first.lineSpacing, 30);
    EXPECT_EQ(first.uprightLength, 7);
    EXPECT_EQ(first.baseSize, 18);
    EXPECT_EQ(first.optionFlags, 1);

    // The base size chosen in the dialog becomes the default of the next new equation...
    editNew([&](cEqDlg& d) {
        d.selectPage(eqPageFormat);
        auto* base = static_cast<zComboBoxFull*>(d.control(211));
        base->setFocus();
        base->userSetText("24");
        d.pane()->setFocus();
        t->driver().type(*d.pane(), "y");
        ASSERT_TRUE(d.control(11)->userClick());
    });
    EXPECT_EQ(editNew([&](cEqDlg& d) { ASSERT_TRUE(d.control(11)->userClick()); }).baseSize, 24);
    // ...and the ini's line at exit.
    exitAndClose();
    EXPECT_NE(ini().find("[eqeditor]\n,, 30 7 24 2\n"), std::string::npos) << ini();
}
