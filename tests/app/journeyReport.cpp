// The Report stages of the journey and their check after reopening.
#include "journeyReport.h"

#include <cctype>
#include <fstream>
#include <memory>

#include "doceditor/cDocument.h"
#include "doceditor/cSpellDlg.h"
#include "doceditor/cSpeller.h"
#include "doceditor/insertMakers.h"
#include "docmodel/inbandCodes.h"
#include "equation/cEquation.h"
#include "equation/eqModel.h"
#include "equation/eqScriptKit.h"
#include "graph/cGraph.h"
#include "journeyStages.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "program/cProgram.h"
#include "shell/commandIds.h"
#include "viewers/cPicture.h"
#include "viewers/cText.h"
#include "viewers/cTextEditDlg.h"

namespace {

// Room around an object's box for the antialiased edge of its ink.
constexpr int32_t inkMargin = 3;

// Null counts as not settled, so the usual first line of a stage, returning false unless settled,
// both waits for the document and guards the pointer used after it.
bool settled(cDocument* d) { return d && !d->idleProcessing(); }

std::string trimmed(const std::string& s) {
    // Only spaces are trimmed. For "  3 " both positions are 2 and the result is "3"; a string of
    // nothing but spaces has no such position and gives an empty one.
    const size_t from = s.find_first_not_of(' '), to = s.find_last_not_of(' ');
    return from == std::string::npos ? std::string() : s.substr(from, to - from + 1);
}

// The box an object anchored at (para, offset) of the main text takes on the pane: the caret
// before the anchor gives its line, whose bottom the object stands on.
zRect objectBox(cDocument& d, const journeyAnchor& a, cObject& o) {
    // This moves the caret, which callers have to allow for. The anchor's paragraph counts from
    // the start of the main text, hence the first paragraph added here.
    d.placeCaret(d.doc().pages().at(0).firstPara + a.para, a.offset);
    int32_t x = 0, top = 0, h = 0;
    d.caretPixels(x, top, h);
    const zDisplay& screen = *d.doc().info().screenDisplay;
    // With the caret at x 40, top 100 and height 30, an object 50 wide and 20 high takes left 40,
    // top 110, right 90, bottom 130.
    return zRect{x, top + h - o.pixelHeight(screen), x + o.pixelWidth(screen), top + h};
}

// Compares the object number alone, whatever kind of code the entry has, and the first match wins.
// The pointer leads into the caller's vector, which must therefore stay alive and unchanged while
// it is used.
const journeyAnchor* anchorOf(const std::vector<journeyAnchor>& anchors, int32_t object) {
    for (const journeyAnchor& a : anchors)
        if (a.object == object) return &a;
    return nullptr;
}

// First in the order of the document's object table, which need not be the order in the text; -1
// when no object has the type.
template <class T> int32_t firstOf(cDocument& d) {
    for (int32_t i = 0; i < d.doc().objects().count(); ++i)
        if (dynamic_cast<T*>(d.doc().objects().object(i))) return i;
    return -1;
}

zBitmap surfaceOf(cDocument& d) {
    // The whole pane is marked for redrawing before it is copied, because the equation check
    // compares two of these shots pixel by pixel and leftovers in one would count as ink.
    d.invalidateAll();
    zBitmap shot;
    copySurface(d, shot);
    return shot;
}

// The shown document pane of the active program, with the focus, so that commands reach it.
cDocument* focusPane(cJourney& j, bool report) {
    cDocument* d = report ? reportOf(j) : draftOf(j);
    if (d) d->setFocus();
    return d;
}

// Enter in the Report once it has done its idle work: commands wait for that as a person does.
bool pressEnter(cJourney& j) {
    cDocument* report = focusPane(j, true);
    if (!settled(report)) return false;
    j.t->driver().key(*report, vk::ret);
    return true;
}

void readContents(cDocument& d, journeyReportContents& out) {
    // Starts from a fresh struct, so a second reading does not add to the counts of an earlier
    // one.
    out = journeyReportContents{};
    out.paragraphs = paragraphsOf(d);
    out.anchors = anchorsOf(d);
    for (int32_t i = 0; i < d.doc().objects().count(); ++i) {
        cObject* o = d.doc().objects().object(i);
        // The types are tried in turn, so an object is counted under one heading at most. The
        // counts cover all objects, but the equation's bytes and the viewer's name, text and
        // binding are those of the last one met.
        if (auto* eq = dynamic_cast<cEquation*>(o)) {
            ++out.equations;
            const uint8_t* form = eq->equationTape().buffer();
            out.equationForm.assign(form, form + eq->equationSize());
        } else if (auto* viewer = dynamic_cast<cText*>(o)) {
            ++out.viewers;
            out.viewerName = viewer->name.str();
            out.viewerText = trimmed(viewer->text.str());
            out.viewerBound = viewer->boundVar() != nullptr;
        } else if (dynamic_cast<cGraph*>(o)) {
            ++out.graphs;
        } else if (dynamic_cast<cPicture*>(o)) {
            ++out.pictures;
        }
    }
}

}  // namespace

std::vector<journeyAnchor> anchorsOf(cDocument& d, bool everySection) {
    std::vector<journeyAnchor> out;
    const int32_t first = everySection ? 0 : d.doc().pages().at(0).firstPara;
    // The document's last paragraph is left out here and in paragraphsOf, so an anchor's paragraph
    // number is also an index into that list. With everySection the numbers count from the
    // document's start instead and no longer suit objectBox.
    for (int32_t p = first; p < d.doc().lineCount() - 1; ++p) {
        const uint8_t* text = d.doc().paraText(p);
        const int32_t length = d.doc().paraLength(p);
        // Jumps from one code byte to the next, passing over plain text; a position at or beyond
        // the length means no code is left and ends the loop.
        for (int32_t pos = 0; (pos = nextCodeByte(text, length, pos)) < length;) {
            const int32_t next = codeUnitEnd(text, length, pos);
            const uint8_t b = text[pos];
            // The length tests ensure that the two digits lie inside the unit: they begin 1 byte
            // after an anchor code and 3 bytes after an equation number code. A unit that is too
            // short is passed over.
            if ((b == codeAnchor && next - pos >= 4) || (b == codeEquationNumber && next - pos >= 6))
                out.push_back({p - first, pos, b, readTwoDigit(text + pos + (b == codeAnchor ? 1 : 3))});
            pos = next;
        }
    }
    return out;
}

std::vector<std::string> paragraphsOf(cDocument& d) {
    std::vector<std::string> out;
    // Unlike visibleLines this keeps the raw bytes, codes and empty paragraphs included, so that
    // two states of a document can be compared exactly.
    for (int32_t p = d.doc().pages().at(0).firstPara; p < d.doc().lineCount() - 1; ++p)
        out.emplace_back(reinterpret_cast<const char*>(d.doc().paraText(p)), size_t(d.doc().paraLength(p)));
    return out;
}

void useFixtureDictionary(const std::string& dir) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on return. The install folder must exist already, as opening a stream creates no folders,
    // and dir must end with a slash.
    std::ofstream(dir + "install/171.lex") << CAVORIN_SOURCE_DIR << "/tests/doceditor/fixtures/mini\n";
}

// The stages build up the Report in order: equation, number viewer, pasted graph, misspelt word,
// spelling run. Each waits until the pane has done the idle work of the one before. They run after
// this function has returned, so what they pass to each other lives in shared pointers, and the
// result struct must outlive the journey.
void addReportStages(cJourney& j, journeyReport& out) {
    j.add("report shown", [](cJourney& j) {
        j.command(cmdReportTab);
        return focusPane(j, true) != nullptr;
    });
    // The equation, built in the real dialog opened from the Insert menu.
    auto empty = std::make_shared<zBitmap>();
    j.add("insert equation", [&out, empty](cJourney& j) {
        cDocument* report = focusPane(j, true);
        if (!settled(report)) return false;
        out.emptyParagraphs = paragraphsOf(*report);
        *empty = surfaceOf(*report);
        // The maker may be unset, so it is tested before it is called.
        out.equationReady = insertObjectMakers().equationReady && insertObjectMakers().equationReady();
        eqDialogHook hook;
        hook.body = [&](cEqDlg& d) { out.equationOk = writeFractionRadicalIntegral(j.t->driver(), d); };
        zDialogScriptHook* const previous = dialogScriptHook();
        // The hook is a local object, so the previous one is put back before this stage returns.
        // The dialog runs within the command, which is why the number of runs can be read straight
        // after it.
        setDialogScriptHook(&hook);
        j.command(cmdInsertEquation);
        setDialogScriptHook(previous);
        out.equationDialogs = hook.runs;
        return true;
    });
    j.add("equation inked", [&out, empty](cJourney& j) {
        cDocument* report = reportOf(j);
        if (!settled(report)) return false;
        const int32_t index = firstOf<cEquation>(*report);
        const std::vector<journeyAnchor> anchors = anchorsOf(*report);
        const journeyAnchor* a = anchorOf(anchors, index);
        // Without an equation the stage still ends, leaving the box and ink counts as they were
        // for the test to find.
        if (!a) return true;
        auto* eq = static_cast<cEquation*>(report->doc().objects().object(index));
        cTape stored = cTape::cTapeOnBuffer(eq->equationTape().buffer(), eq->equationSize());
        cEqModel model;
        if (readEquationTape(stored, model))
            for (uint8_t c : model.chars)
                if (std::isalnum(c) || c == '+' || c == '=') out.equationTyped.push_back(char(c));
        // Measuring the box puts the caret in front of the equation. It is moved behind it again
        // below, before the shot is taken.
        out.equationBox = objectBox(*report, *a, *eq);
        // The caret after the equation, as the insertion left it.
        const int32_t para = report->doc().pages().at(0).firstPara + a->para;
        report->placeCaret(para, report->doc().paraLength(para));
        const zBitmap shot = surfaceOf(*report);
        const zRect room{out.equationBox.left - inkMargin, out.equationBox.top - inkMargin,
                         out.equationBox.right + inkMargin, out.equationBox.bottom + inkMargin};
        // Only the area common to both shots is compared, so a pane that changed its size does not
        // lead to reads outside either bitmap.
        for (int32_t y = 0; y < shot.height() && y < empty->height(); ++y)
            for (int32_t x = 0; x < shot.width() && x < empty->width(); ++x) {
                const uint32_t c = shot.pixel(x, y);
                if (c == empty->pixel(x, y)) continue;
                if (!room.contains(zPoint{x, y})) {
                    // A pixel that changed away from the equation's box means that the insertion
                    // disturbed something else or that ink ran out of the box.
                    ++out.inkOutside;
                    continue;
                }
                ++out.inkInside;
                // Each pixel joins as a rectangle of one by one, so the union ends as the tight
                // box around all changed pixels inside the room.
                out.equationInk = out.equationInk.unite(zRect{x, y, x + 1, y + 1});
                const int32_t grey = int32_t((c >> 16) & 0xFF) + int32_t((c >> 8) & 0xFF) + int32_t(c & 0xFF);
                // Dark means that the three channels average below 96. A grey of 64 sums to 192,
                // under 288, and counts; a grey of 128 sums to 384 and does not.
                out.darkInside += grey < 3 * 96;
            }
        j.picture("equation");
        return true;
    });
    // A number viewer on the program's variable, from Insert Variable, in a paragraph of its own.
    j.add("new paragraph for the viewer", [](cJourney& j) { return pressEnter(j); });
    j.add("insert number viewer", [&out](cJourney& j) {
        cDocument* report = focusPane(j, true);
        if (!settled(report)) return false;
        j.t->script().dialog(variableDialogId).set(variableDlgName, out.variable).click(idOk);
        // The log covers the whole session, so the difference across the command gives the dialogs
        // that this command alone opened.
        const size_t before = j.t->script().dialogs().dialogsRun().size();
        j.command(cmdInsertVariable);
        out.viewerDialogs = int32_t(j.t->script().dialogs().dialogsRun().size() - before);
        return true;
    });
    // The Draft's graph: clicked in the Draft, copied, and pasted into the Report after the viewer.
    j.add("new paragraph for the graph", [](cJourney& j) { return pressEnter(j); });
    j.add("draft shown", [](cJourney& j) {
        // The Report must finish with the Enter just typed before the Draft comes to the front.
        if (!settled(reportOf(j))) return false;
        j.command(cmdDraftTab);
        return focusPane(j, false) != nullptr;
    });
    auto graph = std::make_shared<cObject*>(nullptr);
    // The click comes once the focus has settled: the first click into a pane only focuses it.
    j.add("click graph", [graph](cJourney& j) {
        cDocument* draft = draftOf(j);
        if (!settled(draft) || draft->focusJustArrived()) return false;
        const int32_t index = firstOf<cGraph>(*draft);
        const std::vector<journeyAnchor> anchors = anchorsOf(*draft);
        const journeyAnchor* a = anchorOf(anchors, index);
        // The shared pointer stays null here, which the copy stage then reports as a graph not
        // selected.
        if (!a) return true;
        *graph = draft->doc().objects().object(index);
        const zRect box = objectBox(*draft, *a, **graph);
        // The middle of the box is the point surest to hit the graph: a box from 40 to 90 and from
        // 110 to 130 is clicked at 65, 120.
        j.t->driver().click(*draft, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
        return true;
    });
    j.add("copy graph", [&out, graph](cJourney& j) {
        cDocument* draft = focusPane(j, false);
        if (!settled(draft)) return false;
        // The null test comes first because a Draft with nothing selected and a graph never found
        // would otherwise compare as equal. The copy below is sent only when the graph itself is
        // selected.
        out.graphSelected = *graph && draft->selectedObject() == *graph;
        out.graphCopied = out.graphSelected && j.command(cmdCopy) == 1;
        // The Draft as it was, its graph no longer selected.
        j.t->driver().key(*draft, vk::home);
        j.command(cmdReportTab);
        return true;
    });
    j.add("paste graph", [](cJourney& j) {
        cDocument* report = focusPane(j, true);
        if (!settled(report)) return false;
        j.command(cmdPaste);
        return true;
    });
    // A misspelt word typed after the graph, then Document spelling from the top.
    j.add("new paragraph for the text", [](cJourney& j) { return pressEnter(j); });
    j.add("type misspelt word", [&out](cJourney& j) {
        cDocument* report = focusPane(j, true);
        if (!settled(report)) return false;
        j.t->driver().type(*report, "hello " + out.misspelt);
        return true;
    });
    auto boxesBefore = std::make_shared<size_t>(0);
    j.add("document spelling", [boxesBefore](cJourney& j) {
        if (!settled(focusPane(j, true))) return false;
        *boxesBefore = j.t->script().boxes().size();
        j.t->script().box().captionIs("Document Spelling");
        // The caret was left after the typed word, so it goes to the top first for the check to
        // pass over the whole text.
        j.command(cmdGoToTop);
        j.command(cmdDocumentSpelling);
        return true;
    });
    j.add("spelling dialog", [&out](cJourney& j) {
        cSpeller* speller = j.main->speller();
        // The dialog stays open across stages, so this one waits for it to appear and the next
        // waits for it to close.
        if (!speller || !speller->dialog()) return false;
        // The offered word is read before the replacement is set and clicked, since that moves the
        // speller on.
        out.offered = speller->dialog()->control(102)->text();
        j.t->driver().dialog(spellingDialogId).set(spellDlgList, out.corrected).click(spellDlgReplace);
        return true;
    });
    j.add("spelling done", [&out, boxesBefore](cJourney& j) {
        cDocument* report = reportOf(j);
        if (j.main->speller()->isOpen() || !settled(report)) return false;
        out.spellingClosed = true;
        const std::vector<zBoxLogEntry>& boxes = j.t->script().boxes();
        // Only boxes logged since the spelling command are taken, so messages from earlier stages
        // do not mix with its own.
        for (size_t i = *boxesBefore; i < boxes.size(); ++i) out.boxes.push_back(boxes[i].text);
        readContents(*report, out.contents);
        cTape rtf(1024);
        // The RTF is written to memory, with no dialog or file, and its pictures are counted only
        // if the writing succeeded.
        if (report->doc().writeRtfDocument(rtf)) {
            const std::string written(reinterpret_cast<const char*>(rtf.buffer()), rtf.position());
            for (size_t at = written.find("{\\pict"); at != std::string::npos; at = written.find("{\\pict", at + 1))
                ++out.rtfPictures;
        }
        j.picture("report");
        return true;
    });
}

void addReportAfterReopen(cJourney& j, journeyReportContents& out) {
    j.add("reopened report shown", [](cJourney& j) {
        if (!j.program) return false;
        j.command(cmdReportTab);
        return focusPane(j, true) != nullptr;
    });
    j.add("reopened report", [&out](cJourney& j) {
        cDocument* report = reportOf(j);
        if (!settled(report)) return false;
        // Read by the same function as before the save, so the two results can be compared field
        // by field.
        readContents(*report, out);
        j.picture("report-reopened");
        return true;
    });
}
