// The format dialogs of the Report by keyboard, in the desktop program: Return presses the
// button a person sees as the default, and the control the keyboard reaches shows its focus.
// The toolkit's own widgets are drawn, on the offscreen platform or on a real X server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "docdialogs/formatDialogTemplates.h"
#include "platform/dlg/zControl.h"
#include "platform/dlg/zDialogRunner.h"
#include "platform/dlg/zFormDialog.h"
#include "reportFixture.h"
#include "shell/commandIds.h"

namespace {

// Runs each modal dialog through the body given for it, and keeps the order they ran in.
struct keysHook : zDialogScriptHook {
    std::function<void(zFormDialog&)> body;
    std::vector<int32_t> runs;
    void runModal(zFormDialog& d) override {
        runs.push_back(d.templateId());
        body(d);
    }
    bool fileDialog(zFileDialogRequest&) override { return false; }
    bool colorDialog(zColorDialogRequest&) override { return false; }
};

struct documentDialogKeys : reportFixture {
    // A key to whatever has the focus, as the toolkit delivers it.
    void press(int32_t vk, uint32_t modifiers = 0) {
        zWindow* focus = zWindow::focusWindow();
        ASSERT_NE(focus, nullptr);
        t->driver().key(*focus, vk, modifiers);
        t->driver().processEvents();
    }
    // The command with the hook answering its dialogs.
    void runWith(keysHook& hook, int32_t commandId) {
        zDialogScriptHook* const previous = dialogScriptHook();
        setDialogScriptHook(&hook);
        command(commandId);
        setDialogScriptHook(previous);
        settle();
    }
    static QImage shot(zControl& c) {
        QApplication::processEvents();
        auto* w = static_cast<QWidget*>(c.peer()->nativeHandle());
        return w ? w->grab().toImage() : QImage();
    }
};

// Define Styles: after Paragraph... or Character... closed, the focus is back on that button,
// but OK is the button drawn as the default: Return opened the sub-dialog again instead.
TEST_F(documentDialogKeys, ReturnAfterASubDialogOfDefineStylesPressesOK) {
    open();
    for (const int32_t button : {int32_t(defineStylesDlgParagraph), int32_t(defineStylesDlgCharacter)}) {
        SCOPED_TRACE("button " + std::to_string(button));
        keysHook hook;
        int32_t ended = 0;
        hook.body = [&](zFormDialog& d) {
            if (d.templateId() != defineStylesDialogId) {
                d.control(idOk)->userClick();  // the sub-dialog: OK
                return;
            }
            d.control(button)->userClick();
            // The second Return is there only to end the dialog when the first opened the
            // sub-dialog again.
            press(vk::ret);
            if (d.completed() == 0) press(vk::ret);
            ended = d.completed();
        };
        runWith(hook, cmdDefineStyles);
        EXPECT_EQ(ended, 1) << "Return did not end Define Styles with OK";
        const int32_t sub = button == defineStylesDlgParagraph ? int32_t(formatParaDialogId) : int32_t(formatCharDialogId);
        EXPECT_EQ(hook.runs, (std::vector<int32_t>{int32_t(defineStylesDialogId), sub}));
    }
    // A push button reached by Tab is the one Return presses: Character... from Paragraph....
    keysHook hook;
    hook.body = [&](zFormDialog& d) {
        if (d.templateId() != defineStylesDialogId) {
            d.control(idCancel)->userClick();
            return;
        }
        d.control(defineStylesDlgParagraph)->userClick();
        press(vk::tab);
        ASSERT_EQ(zWindow::focusWindow(), d.control(defineStylesDlgCharacter));
        press(vk::ret);
        d.control(idCancel)->userClick();
    };
    runWith(hook, cmdDefineStyles);
    EXPECT_EQ(hook.runs, (std::vector<int32_t>{int32_t(defineStylesDialogId), int32_t(formatParaDialogId),
                                               int32_t(formatCharDialogId)}));
}

// Format > Paragraph by Tab: an alignment radio button, the tab list and the Set button looked
// the same with the focus as without it.
TEST_F(documentDialogKeys, TheParagraphDialogShowsWhereTheKeyboardsFocusIs) {
    open();
    keysHook hook;
    std::vector<std::string> unmarked;
    hook.body = [&](zFormDialog& d) {
        // The alignment's radio button (whichever of the group Tab stops at), the tab list, Set.
        struct wanted {
            const char* name;
            std::function<bool(zControl&)> is;
        };
        const wanted targets[] = {
            {"an alignment button", [](zControl& c) { return c.kind() == zControlClass::radioButton; }},
            {"the tab list", [](zControl& c) { return c.id() == paraDlgTabs; }},
            {"the Set button", [](zControl& c) { return c.id() == paraDlgSet; }},
        };
        for (const wanted& w : targets) {
            // Elsewhere first: the From Left field.
            if (zControl* field = d.control(paraDlgFromLeft)) field->takeDialogFocus();
            zControl* reached = nullptr;
            for (int32_t i = 0; i < 40 && !reached; ++i) {
                press(vk::tab);
                auto* c = dynamic_cast<zControl*>(zWindow::focusWindow());
                if (c && w.is(*c)) reached = c;
            }
            if (!reached) {
                unmarked.push_back(std::string("Tab never reached ") + w.name);
                continue;
            }
            const QImage with = shot(*reached);
            // The keyboard moves on.
            press(vk::tab);
            const QImage without = shot(*reached);
            if (with.isNull() || with == without) unmarked.push_back(std::string(w.name) + " shows no focus");
        }
        d.control(idCancel)->userClick();
    };
    runWith(hook, cmdParagraph);
    ASSERT_EQ(hook.runs, std::vector<int32_t>{int32_t(formatParaDialogId)});
    EXPECT_TRUE(unmarked.empty()) << ::testing::PrintToString(unmarked);
}

}  // namespace
