// The Editor Options dialog and the record update after it.
#include "shell/editorOptionsDialog.h"

#include <cstdlib>

#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/system.h"
#include "shell/cColorComboBox.h"
#include "shell/editorOptions.h"
#include "shell/shellDialogTemplates.h"
#include "shell/sharedLists.h"

namespace {
// Runs the modal Editor Options dialog and applies the answers to a cEditorOptions record. The
// constructor copies the record into working members, binds controls to them, fills the lists and
// returns only after the modal run. On OK, endDialog checks the size and gathers the answers in
// choice_, from which runEditorOptionsDialog updates the record; any other ending leaves the
// record as it was. The colour arrays share one order throughout, the row order of this table.
constexpr int32_t colorIds[4][2] = {{editorOptDlgText, editorOptDlgTextCustom},
                                    {editorOptDlgKeyword, editorOptDlgKeywordCustom},
                                    {editorOptDlgComment, editorOptDlgCommentCustom},
                                    {editorOptDlgBackground, editorOptDlgBackgroundCustom}};
// Both bounds are accepted: 4 and 127 pass, 3 and 128 do not.
constexpr int32_t sizeMin = 4, sizeMax = 127;
constexpr uint8_t variablePitch = 1;

// Text after the number is ignored, so "12 pt" gives 12. Text that does not start with a number
// gives 0, which endDialog turns away as below sizeMin.
int32_t leadingNumber(const std::string& text) { return int32_t(std::strtol(text.c_str(), nullptr, 10)); }
}  // namespace

cEditorOpDlg::cEditorOpDlg(zWindow* owner, const cEditorOptions& record, zColor automaticText,
                           zColor automaticBack)
    : cFormDialog(owner, editorOptionsDialogId) {
    recordFace_ = record.fontName;
    sizeEntry_ = pointSizeToIndex(record.fontSize);
    bold_ = record.boldKeywords;
    const int32_t indices[4] = {record.normalIndex, record.keywordIndex, record.commentIndex, record.backgroundIndex};
    const zColor rgb[4] = {record.normalText, record.keyword, record.comment, record.background};
    for (int c = 0; c < 4; ++c) indices_[c] = indices[c];
    // The edit field is unsigned, so a negative depth is shown as 0; a plain cast would turn -1
    // into 4294967295.
    undoLevels_ = record.undoLevels < 0 ? 0u : uint32_t(record.undoLevels);

    faces_ = new zComboBoxStatic(this, editorOptDlgFont, &position_);
    size_ = new zComboBoxFull(this, editorOptDlgSize, &sizeEntry_);
    new zCheckBox(this, editorOptDlgBold, &bold_);
    for (int c = 0; c < 4; ++c)
        colors_[c] = new cColorComboBox(this, colorIds[c][0], &indices_[c], new zPushButton(this, colorIds[c][1]));
    new zEditLine(this, editorOptDlgUndo, &undoLevels_, "##");
    if (!allControlsExist()) return;

    // The editors keep a monospaced grid: only fixed-pitch faces, each once, then "Default".
    faces_->setRedraw(false);
    for (const zFontFaceInfo& f : displayFontFaces(*record.display()))
        if (!(f.pitchAndFamily & variablePitch) && faces_->items().findPrefix(f.name) < 0) faces_->add(cString(f.name));
    if (faces_->items().indexOf("Default") < 0) faces_->add(cString("Default"));
    faces_->setRedraw(true);
    // Looked up only when the list is complete, because the position refers to its final order.
    position_ = faces_->items().findPrefix(record.fontName);
    fillWithSizeList(*size_);
    for (int c = 0; c < 4; ++c) {
        colors_[c]->automatic = c == 3 ? automaticBack : automaticText;
        colors_[c]->custom = rgb[c];
    }

    // Comes after the lists, positions and colours are set, so that the controls have entries to
    // show.
    transferToControls();
    centerOnScreen();
    runModal();
}

cEditorOpDlg::~cEditorOpDlg() = default;

// Returning without calling the base class keeps the dialog open; that happens only for OK with a
// size out of range.
void cEditorOpDlg::endDialog(int32_t code) {
    if (code == 1) {
        // Taken from the box's text, not from sizeEntry_, so the number shown there is what
        // counts.
        const int32_t size = leadingNumber(size_->text());
        // A size the fonts cannot take would make the next start refuse the whole editor line.
        if (size < sizeMin || size > sizeMax) {
            platformBeep();
            size_->setFocus();
            return;
        }
        // No entry chosen (the record's face is not installed): the face stays.
        choice_.face = faces_->selection() >= 0 ? faces_->selectedText().str() : recordFace_;
        choice_.size = size;
        choice_.bold = bold_;
        for (int c = 0; c < 4; ++c) {
            choice_.indices[c] = indices_[c];
            choice_.colors[c] = colorOfIndex(*colors_[c], indices_[c]);
        }
        choice_.undoLevels = int32_t(undoLevels_);
    }
    cFormDialog::endDialog(code);
}

int32_t runEditorOptionsDialog(cEditorOptions& record, zWindow* owner) {
    const cSystemColors sys = cSystemColors::current();
    // The constructor runs the dialog, so the result can be asked for on the next line.
    cEditorOpDlg dialog(owner, record, sys.windowText, sys.window);
    if (dialog.completed() != 1) return 0;
    const cEditorChoice& c = dialog.choice();
    if (c.face == "Default") {
        // The size and bold keywords chosen with it apply to the system fixed face.
        if (record.fontName != "Default" || c.size != record.fontSize || c.bold != record.boldKeywords)
            record.useDefaultFont(c.size, c.bold != 0);
    } else if (c.face != record.fontName || c.size != record.fontSize || c.bold != record.boldKeywords) {
        record.createFonts(record.display(), c.face.c_str(), c.size, c.bold != 0);
    }
    // Colours, glyph strip and undo depth are written after every OK, while the fonts above are
    // made again only when face, size or bold differs.
    record.setColors(c.indices, c.colors);
    record.rebuildGlyphStrip();
    record.undoLevels = c.undoLevels;
    return 1;
}
