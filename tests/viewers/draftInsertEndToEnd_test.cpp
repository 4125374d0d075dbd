// The viewers and pictures inserted into a real Draft pane through the Insert menu: a program's
// TABLE statement and a number viewer on "z" made by Insert Variable, an image of a program's
// matrix made by Insert Image, and a bitmap file inserted embedded by Insert Picture, then copied
// and pasted back as a bitmap and as a metafile through the system clipboard; each Draft painted
// offscreen at 96 dpi and written as a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "doceditor/testFrame.h"
#include "doceditor/cDocument.h"
#include "doceditor/cPasteSpecialDlg.h"
#include "doceditor/insertMakers.h"
#include "doceditor/programViewers.h"
#include "interp/cExecutor.h"
#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "objects/cObject.h"
#include "platform/clip/zClipboard.h"
#include "platform/clip/zClipboardStore.h"
#include "pictureSupport.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/messageBox.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/system.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestDriver.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "player/playerRun.h"
#include "shell/commandIds.h"
#include "shell/documentOptions.h"
#include "shell/menuResources.h"
#include "shell/sharedLists.h"
#include "support/runHarness.h"
#include "util/cTape.h"
#include "viewers/cImage.h"
#include "viewers/cImageEditDlg.h"
#include "viewers/cPicture.h"
#include "viewers/cTable.h"
#include "viewers/cText.h"
#include "viewers/cTextEditDlg.h"
#include "viewers/viewerKinds.h"

namespace {

// The Draft of a program window: its viewers bind to the running program's module.
class draftPane : public cDocument {
public:
    using cDocument::cDocument;
    cExModule* module = nullptr;
    cExModule* programModule() override { return module; }
};

cObject* tableFromProgram(cDocInfo* owner, cVar* const* values, cVar* const* titles, int32_t count) {
    return cTable::cTableFromVariables(owner, values, titles, count);
}

class DraftInsertEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        zFontCatalogue::useInstalled();
        installedFontList().build({"Times New Roman", "Arial", "Courier New", "Symbol"}, {});
        registerShellResources();
        registerViewerKinds();
        keptOutput = programViewerMakers();
        cProgramViewerMakers m;
        m.table = tableFromProgram;
        setProgramViewerMakers(m);
        keptInsert = insertObjectMakers();
        cInsertObjectMakers inserted;
        inserted.picture = insertedPictureFromFile;
        setInsertObjectMakers(inserted);
        pictureInsertMemory() = cPictureInsertMemory{};
        frame = openTestFrame(t);
        usePlainDocumentLook(options);
        draft = std::make_unique<draftPane>(frame.get(), nullptr, options, nullptr);
        draft->move(0, 0, 700, 500);
        draft->show();
        draft->setFocus();
        draft->makeDraft();
        draft->doc().createEmptySections();
        idle();
        dir = std::filesystem::temp_directory_path() / ("cavorin-draft-insert-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        cDocEditor::setClipboard(nullptr);
        draft.reset();
        setInsertObjectMakers(keptInsert);
        setProgramViewerMakers(keptOutput);
        t.app().setMainFrame(nullptr);
        frame.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void idle() {
        for (int i = 0; i < 100000 && draft->idleProcessing(); ++i) t.driver().idle();
    }
    int32_t send(int32_t id) {
        zCommandEvt e;
        e.id = id;
        e.notification = notifyMenu;
        return static_cast<zWindow&>(*draft).onCommand(e);
    }
    // The pane's pixels after a full paint, written under the pictures folder.
    zBitmap shoot(const char* name) {
        draft->invalidateAll();
        zBitmap shot;
        EXPECT_TRUE(copySurface(*draft, shot));
        EXPECT_TRUE(writePngFile(shot, picturetest::picturesDir() + "/" + name));
        return shot;
    }
    // The object's box in the pane's pixels, from the anchor's paragraph as laid out: the caret
    // placed before the anchor gives its line; the object ends at the line's bottom.
    zRect objectBox(int32_t paragraph, int32_t offset, cObject& o) {
        draft->placeCaret(paragraph, offset);
        const cParaPosInfo& c = draft->caret();
        int32_t x = 0, top = 0, h = 0;
        draft->caretPixels(x, top, h);
        const int32_t w = o.pixelWidth(*draft->doc().info().screenDisplay), oh = o.pixelHeight(*draft->doc().info().screenDisplay);
        (void)c;
        return zRect{x, top + h - oh, x + w, top + h};
    }
    // The bounding box of the pixels that differ from the empty Draft's, from column fromX on.
    static zRect changedBox(const zBitmap& shot, const zBitmap& empty, int32_t fromX = 0) {
        zRect r{shot.width(), shot.height(), -1, -1};
        for (int32_t y = 0; y < shot.height(); ++y)
            for (int32_t x = fromX; x < shot.width(); ++x) {
                if ((shot.pixel(x, y) & 0xFFFFFF) == (empty.pixel(x, y) & 0xFFFFFF)) continue;
                r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
            }
        return r;
    }
    static zRect widened(zRect r, int32_t by) { return zRect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }
    // Runs the program with this Draft as its document; at every stop the Draft does its idle
    // work, and atStop may act once the program is where it wants it (it answers true then).
    int run(const char* program, std::function<bool(cExecutor&)> atStop) {
        struct context {
            DraftInsertEndToEnd* self;
            std::function<bool(cExecutor&)> atStop;
            bool done = false;
        } c{this, std::move(atStop)};
        draft->beginProgramOutput();
        cFakeDocument report;
        cScriptedDialogs dialogs;
        cTextRunSetup setup;
        setup.draft = draft.get();
        setup.report = &report;
        setup.dialogs = &dialogs;
        setup.context = &c;
        setup.goOn = [](cExecutor& x, void* p) {
            auto* ctx = static_cast<context*>(p);
            ctx->self->idle();
            if (!ctx->done && x.module) {
                // The program stands still while the user works in its Draft.
                ctx->self->draft->endProgramOutput();
                ctx->self->draft->module = x.module;
                ctx->done = ctx->atStop(x);
                // The module goes with the run: nothing may stay bound to it.
                ctx->self->draft->doc().objects().bindAll(nullptr);
                ctx->self->draft->module = nullptr;
                ctx->self->draft->beginProgramOutput();
            }
            return true;
        };
        FILE* err = std::tmpfile();
        const int status = runProgramText(program, setup, err);
        std::fclose(err);
        idle();
        draft->endProgramOutput();
        EXPECT_TRUE(c.done);
        return status;
    }
    int32_t mainFirst() { return draft->doc().pages().at(0).firstPara; }
    // Insert Picture of a bitmap file, embedded; the picture inserted, or null.
    cPicture* insertEmbedded(const std::string& file) {
        t.script().fileOpen().answer(file, 1);
        t.script().box().textContains("Do you want to embed the picture").answer(idYes);
        EXPECT_EQ(send(cmdInsertPicture), 1);
        idle();
        if (draft->doc().objects().count() != 1) return nullptr;
        return dynamic_cast<cPicture*>(draft->doc().objects().object(0));
    }
    // The pixels of a w × h box of the shot that differ from the bitmap's.
    static int32_t differingPixels(const zBitmap& shot, zPoint at, const zBitmap& b) {
        int32_t wrong = 0;
        for (int32_t y = 0; y < b.height(); ++y)
            for (int32_t x = 0; x < b.width(); ++x)
                wrong += (shot.pixel(at.x + x, at.y + y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
        return wrong;
    }

    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    std::unique_ptr<draftPane> draft;
    cProgramViewerMakers keptOutput;
    cInsertObjectMakers keptInsert;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(DraftInsertEndToEnd, ATableStatementAndANumberViewerOnZ) {
    const zBitmap empty = shoot("draft-empty.png");
    zBitmap withTable, withBoth;
    int32_t tableW = 0, tableH = 0, viewerW = 0, viewerH = 0;
    std::string rtf;
    const int status = run("x = 1 TO 10\ny = x ^ 2\nTABLE x, y\nz = PI\nPAUSE\n", [&](cExecutor& x) {
        cVar* z = x.module->findVariable("z", false);
        if (!z || !z->hasValue()) return false;
        EXPECT_EQ(draft->doc().objects().count(), 1);
        auto* table = static_cast<cTable*>(draft->doc().objects().object(0));
        withTable = shoot("draft-table.png");
        // Insert Variable at the end of the text, its dialog naming z.
        const int32_t last = draft->doc().lineCount() - 2;
        draft->placeCaret(last, draft->doc().paraLength(last));
        t.script().dialog(variableDialogId).set(variableDlgName, "z").click(idOk);
        EXPECT_EQ(send(cmdInsertVariable), 1);
        idle();
        EXPECT_EQ(draft->doc().objects().count(), 2);
        auto* viewer = dynamic_cast<cText*>(draft->doc().objects().object(1));
        if (!viewer) return true;
        const zDisplay& screen = *draft->doc().info().screenDisplay;
        tableW = table->pixelWidth(screen), tableH = table->pixelHeight(screen);
        viewerW = viewer->pixelWidth(screen), viewerH = viewer->pixelHeight(screen);
        withBoth = shoot("draft-table-and-number-viewer.png");
        cTape out(1024);
        EXPECT_TRUE(draft->doc().writeRtfDocument(out));
        rtf = std::string(reinterpret_cast<const char*>(out.buffer()), out.position());
        return true;
    });
    ASSERT_EQ(status, playerDone);
    ASSERT_GT(withBoth.width(), 0);
    // The table's anchor with its line feed, the viewer's anchor in the paragraph after it.
    const uint8_t* first = draft->doc().paraText(mainFirst());
    ASSERT_EQ(draft->doc().paraLength(mainFirst()), 4);
    EXPECT_EQ(first[0], 0x15);
    const uint8_t* second = draft->doc().paraText(mainFirst() + 1);
    ASSERT_EQ(draft->doc().paraLength(mainFirst() + 1), 4);
    EXPECT_EQ(second[0], 0x15);
    EXPECT_EQ(second[1], 0x21);
    // The table is all the first paint changed, inside its own box, its double rules running across.
    const zRect tableBox = changedBox(withTable, empty);
    EXPECT_LE(tableBox.width(), tableW);
    EXPECT_GE(tableBox.width(), tableW - 3);
    EXPECT_LE(tableBox.height(), tableH);
    EXPECT_GE(tableBox.height(), tableH - 3);
    int32_t ruled = 0;
    for (int32_t y = tableBox.top; y < tableBox.top + 12; ++y) {
        int32_t run = 0;
        for (int32_t x = tableBox.left; x < tableBox.right; ++x) run += (withTable.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        if (run > tableBox.width() * 9 / 10) ++ruled;
    }
    EXPECT_GE(ruled, 2);
    // The viewer adds ink only below the table, inside its own box at the text's left edge, and
    // "3.14" ends at that box's right edge.
    const zRect viewerInk = changedBox(withBoth, withTable);
    EXPECT_GE(viewerInk.top, tableBox.bottom);
    EXPECT_LE(viewerInk.bottom - tableBox.bottom, viewerH + 4);
    EXPECT_GE(viewerInk.left, tableBox.left);
    EXPECT_LE(viewerInk.right, tableBox.left + viewerW + 1);
    EXPECT_GE(viewerInk.right, tableBox.left + viewerW - 4);
    EXPECT_NE(rtf.find("\\qr\\intbl 100\\~\\~\\cell"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("3.14"), std::string::npos) << rtf;
}

TEST_F(DraftInsertEndToEnd, ABitmapInsertedEmbeddedShowsTheFilesPixels) {
    const zBitmap made = picturetest::patterned(120, 80, 0x90);
    const std::string file = (dir / "made.bmp").string();
    picturetest::writeBmp(file, made);
    const zBitmap empty = shoot("draft-empty.png");
    cPicture* p = insertEmbedded(file);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind(), pictureBitmap);
    EXPECT_TRUE(p->fileName().isNull());
    const uint8_t* text = draft->doc().paraText(mainFirst());
    ASSERT_EQ(draft->doc().paraLength(mainFirst()), 4);
    EXPECT_EQ(text[0], 0x15);
    draft->placeCaret(mainFirst(), 4);
    const zBitmap shot = shoot("draft-inserted-picture.png");
    // The picture's pixels are all that changed, at its place in the line.
    const zRect box = changedBox(shot, empty);
    EXPECT_EQ(box.width(), 120);
    EXPECT_EQ(box.height(), 80);
    EXPECT_TRUE(widened(objectBox(mainFirst(), 0, *p), 1).contains(zPoint{box.left, box.top}));
    zBitmap fromFile;
    ASSERT_TRUE(fromFile.loadFile(file.c_str()));
    EXPECT_EQ(differingPixels(shot, zPoint{box.left, box.top}, fromFile), 0);
    // Cancelled, the file dialog inserts nothing.
    t.script().fileOpen().cancel();
    send(cmdInsertPicture);
    idle();
    EXPECT_EQ(draft->doc().paraLength(mainFirst()), 4);
}

TEST_F(DraftInsertEndToEnd, TheInsertedBitmapPastedBackAsBitmapAndAsMetafileKeepsItsSize) {
    zClipboard system(makeSystemClipboardStore());
    cDocEditor::setClipboard(&system);
    const zBitmap made = picturetest::patterned(120, 80, 0x90);
    const std::string file = (dir / "made.bmp").string();
    picturetest::writeBmp(file, made);
    zBitmap fromFile;
    ASSERT_TRUE(fromFile.loadFile(file.c_str()));
    const zBitmap empty = shoot("draft-empty.png");
    cPicture* p = insertEmbedded(file);
    ASSERT_NE(p, nullptr);
    const zDisplay& screen = *draft->doc().info().screenDisplay;
    const double width = p->width(), height = p->height();
    const zBitmap inserted = shoot("draft-picture-before-copy.png");

    // Selected by a click and copied: the picture goes as a metafile and as a bitmap.
    const zRect box = objectBox(mainFirst(), 0, *p);
    t.driver().click(*draft, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    idle();
    ASSERT_EQ(draft->selectedObject(), p);
    EXPECT_EQ(send(cmdCopy), 1);
    idle();
    ASSERT_TRUE(system.has(cfBitmap));
    ASSERT_TRUE(system.has(cfMetafilePict));
    EXPECT_FALSE(system.has(cDocEditor::documentClipboardFormat()));  // too large for the block

    // Paste Special lists "Picture" then "Bitmap"; the bitmap goes in after the picture.
    t.driver().key(*draft, vk::end);
    idle();
    ASSERT_EQ(draft->selectedObject(), nullptr);
    ASSERT_EQ(draft->caret().offset, 4);
    t.script().dialog(pasteSpecialDialogId).select(pasteSpecialDlgList, 1).click(idOk);
    EXPECT_EQ(send(cmdPasteSpecial), 1);
    idle();
    ASSERT_EQ(draft->doc().objects().count(), 2);
    auto* asBitmap = dynamic_cast<cPicture*>(draft->doc().objects().object(1));
    ASSERT_NE(asBitmap, nullptr);
    EXPECT_EQ(asBitmap->kind(), pictureBitmap);
    ASSERT_NE(asBitmap->ownBitmap(), nullptr);
    EXPECT_EQ(asBitmap->ownBitmap()->width(), 120);
    EXPECT_EQ(asBitmap->ownBitmap()->height(), 80);
    EXPECT_EQ(differingPixels(*asBitmap->ownBitmap(), zPoint{0, 0}, fromFile), 0);
    EXPECT_NEAR(asBitmap->width(), width, 1e-9);
    EXPECT_NEAR(asBitmap->height(), height, 1e-9);
    EXPECT_EQ(asBitmap->pixelWidth(screen), 120);
    EXPECT_EQ(asBitmap->pixelHeight(screen), 80);
    draft->placeCaret(mainFirst(), 8);
    const zBitmap withBitmap = shoot("draft-picture-pasted-as-bitmap.png");
    // All the paste drew is the file's pixels beside the first picture.
    const zRect pastedBox = changedBox(withBitmap, inserted);
    EXPECT_EQ(pastedBox.width(), 120);
    EXPECT_EQ(pastedBox.height(), 80);
    EXPECT_EQ(differingPixels(withBitmap, zPoint{pastedBox.left, pastedBox.top}, fromFile), 0);

    // paste(2): the metafile, framed in whole hundredths of a millimetre (21.1667 mm goes as
    // 21.17, which shows one pixel taller), drawing the file's rows.
    draft->paste(2);
    idle();
    ASSERT_EQ(draft->doc().objects().count(), 3);
    auto* asMetafile = dynamic_cast<cPicture*>(draft->doc().objects().object(2));
    ASSERT_NE(asMetafile, nullptr);
    EXPECT_EQ(asMetafile->kind(), pictureMetafile);
    EXPECT_NEAR(asMetafile->width(), width, 0.005);
    EXPECT_NEAR(asMetafile->height(), height, 0.005);
    const int32_t metaW = asMetafile->pixelWidth(screen), metaH = asMetafile->pixelHeight(screen);
    EXPECT_EQ(metaW, 120);
    EXPECT_GE(metaH, 80);
    EXPECT_LE(metaH, 81);
    const uint8_t* text = draft->doc().paraText(mainFirst());
    ASSERT_EQ(draft->doc().paraLength(mainFirst()), 12);
    EXPECT_EQ(text[4], 0x15);
    EXPECT_EQ(text[8], 0x15);
    draft->placeCaret(mainFirst(), 12);
    const zBitmap withBoth = shoot("draft-picture-pasted-as-bitmap-and-metafile.png");
    const zRect bitmapsBox = changedBox(withBoth, empty);
    const zRect metaBox = changedBox(withBoth, empty, pastedBox.right);
    EXPECT_EQ(metaBox.left, pastedBox.right);
    EXPECT_EQ(metaBox.width(), metaW);
    EXPECT_EQ(metaBox.height(), metaH);
    EXPECT_EQ(metaBox.bottom, bitmapsBox.bottom);  // on the same baseline
    // Every drawn row is one of the file's rows near its scaled place.
    int32_t strayRows = 0;
    for (int32_t y = 0; y < metaH; ++y) {
        bool found = false;
        for (int32_t from = y * 80 / metaH - 1; from <= y * 80 / metaH + 1 && !found; ++from) {
            if (from < 0 || from >= 80) continue;
            bool same = true;
            for (int32_t x = 0; x < 120 && same; ++x)
                same = (withBoth.pixel(metaBox.left + x, metaBox.top + y) & 0xFFFFFF) ==
                       (fromFile.pixel(x, from) & 0xFFFFFF);
            found = same;
        }
        strayRows += !found;
    }
    EXPECT_EQ(strayRows, 0);
}

TEST_F(DraftInsertEndToEnd, AnImageOfAProgramsMatrixThroughItsColourTable) {
    const zBitmap empty = shoot("draft-empty.png");
    bool checked = false;
    const int status = run(
        "MATRIX m[100, 100] : 0\nMATRIX c[256, 3] : 128\n"
        "FOR i = 1 TO 100 FOR j = 1 TO 100 m[i, j] = SIN(i / 10) * COS(j / 10)\n"
        "FOR k = 1 TO 256 c[k, 1] = k - 1\nFOR k = 1 TO 256 c[k, 2] = 256 - k\nPAUSE\n",
        [&](cExecutor& x) {
            // At the pause: the colour table's last row is written.
            const cVar* m = x.module->findVariable("m", false);
            const cVar* c = x.module->findVariable("c", false);
            if (!m || !c || !c->hasValue() || c->data->elementValue(255)->realAt(1) != 0) return false;
            t.script().dialog(imageDialogId).set(imageDlgImage, "m").set(imageDlgColors, "c").click(idOk);
            EXPECT_EQ(send(cmdInsertImage), 1);
            idle();
            auto* img = dynamic_cast<cImage*>(draft->doc().objects().object(0));
            if (!img) {
                ADD_FAILURE() << "no image inserted";
                return true;
            }
            EXPECT_EQ(draft->doc().paraLength(mainFirst()), 4);
            const zBitmap shot = shoot("draft-image.png");
            const zRect box = objectBox(mainFirst(), 0, *img);
            // Axes, ticks and frame stay inside the object's box.
            const zRect ink = changedBox(shot, empty);
            EXPECT_TRUE(widened(box, 1).contains(zPoint{ink.left, ink.top})) << ink.left << "," << ink.top;
            EXPECT_TRUE(widened(box, 1).contains(zPoint{ink.right - 1, ink.bottom - 1}))
                << ink.right << "," << ink.bottom;
            // The colour the mapping gives a value: its row of c over the colour scale's range.
            const long double from = img->colorScale.from, span = img->colorScale.to - img->colorScale.from;
            EXPECT_GT(span, 0);
            auto expected = [&](uint32_t r, uint32_t col) {
                const double v = m->data->elementValue(r)->realAt(col);
                const int k = int(std::clamp<long double>(std::floor((v - from) / span * 256), 0, 255));
                return (uint32_t(k) << 16) | (uint32_t(255 - k) << 8) | 128u;
            };
            const int32_t z = img->zoom;
            EXPECT_GE(z, 1);
            const zRect cells = img->cellRect.offset(box.left, box.top);
            // Sampled cells show their colours (one pixel of rounding allowed in the object's place).
            for (uint32_t r = 0; r < 100; r += 11)
                for (uint32_t col = 0; col < 100; col += 13) {
                    const int32_t px = cells.left + z * int32_t(col) + z / 2;
                    const int32_t py = cells.bottom - z * int32_t(r) - z / 2 - 1;
                    bool found = false;
                    for (int dy = -1; dy <= 1 && !found; ++dy)
                        for (int dx = -1; dx <= 1 && !found; ++dx)
                            found = (shot.pixel(px + dx, py + dy) & 0xFFFFFF) == expected(r, col);
                    EXPECT_TRUE(found) << r << "," << col << ": " << std::hex << shot.pixel(px, py) << " for "
                                       << expected(r, col);
                }
            checked = true;
            return true;
        });
    ASSERT_EQ(status, playerDone);
    EXPECT_TRUE(checked);
}
