// The Style and Define Styles dialogs.
#include "docdialogs/cFormatStyleDlg.h"

#include <algorithm>

#include "docdialogs/cFormatCharDlg.h"
#include "docdialogs/cFormatParaDlg.h"
#include "docdialogs/formatDialogTemplates.h"
#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zCommonDialogs.h"
#include "shell/sharedLists.h"
#include "util/messages.h"

namespace {
// Table indices and sizes stay below the inherit marker.
constexpr int32_t indexLimit = 223;
// Applies in both directions, since a subscript offset is stored as positive and a superscript
// offset as negative; 112 and -112 both fit in an int8_t.
constexpr int8_t offsetLimit = 112;

// Passes the id through so that registration happens within the base class initializer, ahead of
// the dialog that needs the template.
int32_t registeredTemplate(int32_t id) {
    registerFormatDialogs();
    return id;
}

// The names are added in the order of styleNames(), and the dialogs use the list position as the
// style index. Redrawing is off while the list fills, so it is not repainted for each name.
zListBox* styleList(zFormDialog* d, int32_t* index) {
    auto* list = new zListBox(d, styleDlgList, index);
    list->setRedraw(false);
    for (const std::string& name : styleNames()) list->add(cString(name));
    list->setRedraw(true);
    return list;
}

const std::vector<zFileFilter>& styleFilter() {
    static const std::vector<zFileFilter> f{{"Styles (*.sty)", "*.sty"}};
    return f;
}

zColor rgbOf(const cColorEntry& e) { return zRgb(e.r, e.g, e.b); }
}  // namespace

cFormatStyleDlg::cFormatStyleDlg(zWindow* owner, int32_t styleIndex)
    : cFormDialog(owner, registeredTemplate(formatStyleDialogId)), index_(styleIndex) {
    zListBox* list = styleList(this, &index_);
    // If a control is missing the dialog is never run, and index_ keeps the caller's value.
    if (!allControlsExist()) return;
    okOnDoubleClick(list);
    transferToControls();
    list->setFocus();
    centerOnScreen();
    runModal();
}

bool runStyleDialog(zWindow* owner, int32_t& styleIndex) {
    cFormatStyleDlg d(owner, styleIndex);
    // OK with no style selected is treated like a cancel, so the caller's index never becomes
    // negative.
    if (!d.ok() || d.styleIndex() < 0) return false;
    styleIndex = d.styleIndex();
    return true;
}

// Edits go to working_, a copy of the styles, while fonts_ and colors_ refer to the caller's
// tables and must outlive the dialog. The tab limit is a round figure in either unit: 1016 mm is
// 40 inches and 1000 mm is 100 centimetres.
cFormatDefStyleDlg::cFormatDefStyleDlg(zWindow* owner, int32_t styleIndex, const cStyleTable& styles,
                                       cFontTable& fonts, cColorTable& colors, bool inches,
                                       const std::string& userFolder)
    : cFormDialog(owner, registeredTemplate(defineStylesDialogId)), fonts_(fonts), colors_(colors), inches_(inches),
      tabLimit_(inches ? 1016.0 : 1000.0), userFolder_(userFolder), index_(styleIndex) {
    list_ = styleList(this, &index_);
    zPushButton* buttons[4];
    for (int32_t i = 0; i < 4; ++i) buttons[i] = new zPushButton(this, defineStylesDlgLoad + i);
    working_.assign(styles);
    // An empty working table stops the dialog here. chosenStyle depends on this, because it falls
    // back to style 0.
    if (!allControlsExist() || !working_.hasStyles()) return;
    // Same order as the four button ids counted from defineStylesDlgLoad; the handlers pair them
    // by index.
    void (cFormatDefStyleDlg::*actions[4])() = {&cFormatDefStyleDlg::load, &cFormatDefStyleDlg::save,
                                                &cFormatDefStyleDlg::editParagraph,
                                                &cFormatDefStyleDlg::editCharacter};
    for (int i = 0; i < 4; ++i)
        buttons[i]->setHandler([this, action = actions[i]](zControl&, int32_t code) {
            if (code == bnClicked) (this->*action)();
        });
    transferToControls();
    list_->setFocus();
    centerOnScreen();
    runModal();
}

// The reference leads into working_, so the edit functions change the working copy in place. Style
// 0 stands in when the selection gives none; it exists because neither the constructor nor load
// accepts a table without styles.
cStyleAttr& cFormatDefStyleDlg::chosenStyle() {
    cStyleAttr* st = working_.styleAt(list_->selection());
    return st ? *st : *working_.styleAt(0);
}

std::string cFormatDefStyleDlg::proposedName() const {
    return fileName_.empty() ? userFolder_ + "Default.sty" : fileName_;
}

void cFormatDefStyleDlg::load() {
    zFileOpenForm form(this, "Load Styles From", proposedName(), styleFilter());
    if (!form.completed()) return;
    fileName_ = form.name();
    // The file is read into a separate table and copied over only on success, so a failed load
    // keeps the edits made so far.
    cStyleTable fresh;
    if (!fresh.hasStyles() || !fresh.loadFromFile(fileName_.c_str(), fonts_, colors_, installedFontList())) {
        showWarning("File read error - styles not loaded", "Styles", this);
        return;
    }
    working_.assign(fresh);
}

void cFormatDefStyleDlg::save() {
    zFileSaveAsForm form(this, "Save Styles In", proposedName(), styleFilter());
    if (!form.completed()) return;
    fileName_ = form.name();
    // Writes the working copy as it stands, edits not yet confirmed with OK included; cancelling
    // the dialog later does not undo the file.
    if (!working_.writeToFile(fileName_.c_str(), fonts_, colors_))
        showWarning("File write error - styles not saved", "Styles", this);
}

void cFormatDefStyleDlg::editParagraph() {
    cStyleAttr& st = chosenStyle();
    // The zero mask marks nothing as mixed, so every field starts filled in. The zero base lets
    // tab stops run from 0 to tabLimit_. The returned mask is not needed, because the record
    // already holds the original values of whatever was left alone.
    cFormatParaDlg d(this, st.para, 0, 0, tabLimit_, inches_);
    if (d.ok()) st.para = d.paragraph();
    if (zControl* b = control(defineStylesDlgParagraph)) b->setFocus();
}

// The style stores indices into the font and colour tables, while the character dialog works with
// font numbers and RGB values. This translates on the way in, and back again only after OK.
void cFormatDefStyleDlg::editCharacter() {
    cStyleAttr& st = chosenStyle();
    cCharAttr& chr = st.chr;
    const int16_t fontNumber = fonts_.at(chr.font).fontNumber;
    cCharFormatState s;
    s.fontNumber = fontNumber;
    s.pointSize = chr.size;
    s.colorIndex = chr.color;
    s.currentRgb = rgbOf(colors_.at(chr.color));
    // Entry 0 of the colour table supplies the automatic colour, and index 0 means automatic again
    // when the choice is read back.
    s.automaticRgb = rgbOf(colors_.at(0));
    // Only a pair equal to on shows as checked; any other value shows as unchecked.
    s.bold = biu::pairOf(chr.biu, biu::boldShift) == biu::on ? 1 : 0;
    s.italic = biu::pairOf(chr.biu, biu::italicShift) == biu::on ? 1 : 0;
    s.underline = biu::pairOf(chr.biu, biu::underlineShift) == biu::on ? 1 : 0;
    // The sign of vpos gives the direction: 4 opens as a subscript with offset 4, -4 as a
    // superscript with offset 4. A direction not in use proposes 3.
    s.subscript = chr.vpos > 0 ? 1 : 0;
    s.subscriptOffset = chr.vpos > 0 ? uint32_t(chr.vpos) : 3;
    s.superscript = chr.vpos < 0 ? 1 : 0;
    s.superscriptOffset = chr.vpos < 0 ? uint32_t(-chr.vpos) : 3;

    cFormatCharDlg d(this, s);
    if (d.ok()) {
        // A full font or colour table drops that change; the others still apply.
        if (const int32_t n = d.fontNumber(); n >= 0 && n != fontNumber) {
            // A font already in the table is reused. Otherwise it is added under its installed
            // name, and a negative result leaves the style's font as it was.
            int at = fonts_.findByFontNumber(int16_t(n));
            if (at < 0) at = fonts_.findOrAdd(cString(installedFontList().name(n)), int16_t(n));
            if (at >= 0) chr.font = uint8_t(std::min(at, indexLimit));
        }
        // A size of zero or less means none was chosen and keeps the old one. Larger sizes are
        // capped at 223, below the inherit marker.
        if (d.pointSize() > 0) chr.size = uint8_t(std::min(d.pointSize(), indexLimit));
        if (d.colorIndex() >= 0) {
            const zColor rgb = d.chosenRgb();
            // Compares colours rather than indices, so choosing the same colour again neither
            // searches the table nor adds to it.
            if (rgb != s.currentRgb) {
                int at = 0;
                // Automatic goes straight to entry 0. Searching by RGB could return another entry
                // that happens to have the same colour.
                if (d.colorIndex() != 0) {
                    at = colors_.find(zRed(rgb), zGreen(rgb), zBlue(rgb));
                    const uint8_t c[4] = {zRed(rgb), zGreen(rgb), zBlue(rgb), 0};
                    if (at < 0) at = colors_.findOrAdd(c);
                }
                if (at >= 0) chr.color = uint8_t(std::min(at, indexLimit));
            }
        }
        const int32_t styles[3] = {d.bold(), d.italic(), d.underline()};
        const int shifts[3] = {biu::boldShift, biu::italicShift, biu::underlineShift};
        // Writes all three pairs as plainly on or off, whatever they held before.
        for (int i = 0; i < 3; ++i) chr.biu = biu::withPair(chr.biu, shifts[i], styles[i] == 0 ? biu::off : biu::on);
        // The offset is capped while still unsigned, then narrowed and, for a superscript,
        // negated: 200 becomes 112 and is stored as -112. With neither position chosen, vpos
        // returns to 0.
        if (d.verticalPosition() == vposSubscriptId)
            chr.vpos = int8_t(std::min<uint32_t>(d.subscriptOffset(), offsetLimit));
        else if (d.verticalPosition() == vposSuperscriptId)
            chr.vpos = int8_t(-int32_t(std::min<uint32_t>(d.superscriptOffset(), offsetLimit)));
        else
            chr.vpos = 0;
    }
    if (zControl* b = control(defineStylesDlgCharacter)) b->setFocus();
}

bool runDefineStylesDialog(zWindow* owner, int32_t styleIndex, const cStyleTable& styles, cFontTable& fonts,
                           cColorTable& colors, bool inches, const std::string& userFolder, cStyleTable& result) {
    cFormatDefStyleDlg d(owner, styleIndex, styles, fonts, colors, inches, userFolder);
    if (!d.ok()) return false;
    // result is written only after OK, from the dialog's working copy.
    result.assign(d.workingStyles());
    return true;
}

bool styleChanged(const cStyleAttr& working, const cStyleAttr& document) {
    return working.para.differs(document.para) != 0 || !(working.chr == document.chr);
}
