// A new program in the desktop program with its real Report and Draft, edited as a person does:
// keys and clicks through the test driver, commands through the menus' accelerators.
#pragma once
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "doceditor/cDocument.h"
#include "equation/cEqDlg.h"
#include "equation/eqScriptKit.h"
#include "graph/graphDialogTemplates.h"
#include "mainFixture.h"
#include "platform/clock.h"
#include "platform/messageBox.h"
#include "program/cProgram.h"
#include "shell/cStatusBar.h"
#include "shell/commandIds.h"

struct documentFixture : mainFixture {
    int64_t now = 0;
    cProgram* p = nullptr;

    documentFixture() { doubles = false; }
    void SetUp() override {
        mainFixture::SetUp();
        setClockSource([this] { return now++; });
    }
    void TearDown() override {
        setClockSource({});
        mainFixture::TearDown();
    }
    // A new program with the Report in front and focused, laid out.
    void open() {
        start();
        p = main->programs()[0];
        settle();
        report()->setFocus();
        settle();
    }
    // Exit, answering No to every question, so that the next case starts a fresh program.
    void exitAndCloseWithoutSaving() {
        t->script().answerAll(idNo);
        exitAndClose();
        t->script().answerAll(0);
        t->script().clear();
    }
    cDocument* report() { return dynamic_cast<cDocument*>(p->reportPane()); }
    cDocument* draft() { return dynamic_cast<cDocument*>(p->draftPane()); }

    // Idle rounds until both documents have done their deferred work, then a few more.
    void settle() {
        for (int32_t i = 0; i < 20000 && pending(); ++i) t->driver().idle(1);
        t->driver().idle(3);
    }
    bool pending() {
        if (!p) return false;
        for (cDocument* d : {report(), draft()})
            if (d && (d->busy() || d->deferredWorkPending())) return true;
        return false;
    }
    void key(cDocument* d, int32_t vk, uint32_t modifiers = 0) { t->driver().key(*d, vk, modifiers); }
    void type(cDocument* d, const std::string& text) { t->driver().type(*d, text); }
    // A key and the idle work it leaves.
    void press(cDocument* d, int32_t vk, uint32_t modifiers = 0) {
        key(d, vk, modifiers);
        settle();
    }
    void typeSettled(cDocument* d, const std::string& text) {
        type(d, text);
        settle();
    }

    // Insert > Graph with the dialog's defaults, at the caret of the focused document.
    void insertGraph(cDocument* d) {
        t->script().dialogs().dialog(graphDialogId).click(idOk);
        command(cmdInsertGraph);
        d->setFocus();
        settle();
    }

    // Insert > Equation with `typed` keyed into its dialog and OK, at the caret of the focused
    // document; the work it leaves is not waited for.
    void insertEquation(cDocument* d, const std::string& typed) {
        eqDialogHook hook;
        hook.body = [&](cEqDlg& dialog) {
            t->driver().type(*dialog.pane(), typed);
            dialog.control(11)->userClick();
        };
        zDialogScriptHook* const previous = dialogScriptHook();
        setDialogScriptHook(&hook);
        command(cmdInsertEquation);
        setDialogScriptHook(previous);
        d->setFocus();
    }

    // The paragraphs of the main text, codes and all.
    static std::vector<std::string> mainText(cDocument* d) {
        std::vector<std::string> out;
        for (int32_t i = d->doc().pages().at(0).firstPara; i < d->doc().lineCount() - 1; ++i)
            out.emplace_back(reinterpret_cast<const char*>(d->doc().paraText(i)), size_t(d->doc().paraLength(i)));
        return out;
    }
    // The laid-out lines of every paragraph: where each starts, its height and width. Positions
    // to a millionth of a millimetre: two ways of adding the same heights may differ in the last
    // bit of a double, which six significant digits can round apart.
    static std::string layout(cDocument* d) {
        std::ostringstream out;
        out << std::fixed << std::setprecision(6);
        for (int32_t i = 0; i < d->doc().lineCount(); ++i) {
            const cParaSpec* spec = d->doc().paraSpec(i);
            if (!spec) continue;
            out << i << " " << spec->topY << "-" << spec->bottomY << ":";
            for (const cDocLine* l = spec->lines; l; l = l->next) out << " " << l->start << "/" << l->height << "/" << l->screenWidth;
            out << "\n";
        }
        out << "pages " << d->doc().pages().count();
        return out.str();
    }
    // Whether two layouts name the same lines at the same places, positions within one in their
    // last printed digit (a millionth of a millimetre): however finely they are printed, the last
    // bit of a double in which two ways of adding the same heights differ can fall either side of
    // a rounding boundary.
    static bool layoutsAlike(const std::string& a, const std::string& b) {
        const char* p = a.c_str();
        const char* q = b.c_str();
        while (*p && *q) {
            if (std::isdigit(static_cast<unsigned char>(*p)) && std::isdigit(static_cast<unsigned char>(*q))) {
                char* pastP = nullptr;
                char* pastQ = nullptr;
                if (std::abs(std::strtod(p, &pastP) - std::strtod(q, &pastQ)) > 1.5e-6) return false;
                p = pastP;
                q = pastQ;
            } else if (*p++ != *q++) {
                return false;
            }
        }
        return *p == *q;
    }
    // The same after the whole document is laid out anew: what an edit's layout must equal.
    std::string freshLayout(cDocument* d) {
        d->doc().scheduleFullRelayout(0);
        settle();
        return layout(d);
    }
    std::string modifiedField() {
        cProgStatusBar* bar = main->statusBar();
        return bar && bar->storedText(2) ? bar->storedText(2) : "";
    }
};
