// The Style dialog, which picks the style to apply, and the Define Styles dialog, which edits a
// working copy of the document's styles through the Paragraph and Character Format dialogs and
// loads or saves it as a style file.
#pragma once
#include <cstdint>
#include <string>

#include "docmodel/cStyleTable.h"
#include "shell/cFormDialog.h"

class cColorTable;
class cFontTable;
class zListBox;

class cFormatStyleDlg : public cFormDialog {
public:
    // Runs modally with the style selected; a double click on a name chooses it like OK.
    cFormatStyleDlg(zWindow* owner, int32_t styleIndex);
    bool ok() const { return completed() == 1; }
    int32_t styleIndex() const { return index_; }

private:
    int32_t index_;
};

// The Style command's dialog: false when cancelled; on OK the chosen index.
bool runStyleDialog(zWindow* owner, int32_t& styleIndex);

class cFormatDefStyleDlg : public cFormDialog {
public:
    // The font and colour tables are the document's: fonts and colours that Load... or
    // Character... needs are added to them, and stay after Cancel. userFolder ends with '/';
    // the file dialogs propose its "Default.sty" until a style file was loaded or saved.
    cFormatDefStyleDlg(zWindow* owner, int32_t styleIndex, const cStyleTable& styles, cFontTable& fonts,
                       cColorTable& colors, bool inches, const std::string& userFolder);

    bool ok() const { return completed() == 1; }
    const cStyleTable& workingStyles() const { return working_; }
    // The name last loaded or saved; empty when none.
    const std::string& fileName() const { return fileName_; }

private:
    cStyleAttr& chosenStyle();
    std::string proposedName() const;
    void load();
    void save();
    void editParagraph();
    void editCharacter();

    cFontTable& fonts_;
    cColorTable& colors_;
    bool inches_;
    double tabLimit_;
    std::string userFolder_;
    std::string fileName_;
    cStyleTable working_;
    int32_t index_;
    zListBox* list_ = nullptr;
};

// The Define Styles command's dialog: false when cancelled; on OK the working table.
bool runDefineStylesDialog(zWindow* owner, int32_t styleIndex, const cStyleTable& styles, cFontTable& fonts,
                           cColorTable& colors, bool inches, const std::string& userFolder, cStyleTable& result);

// Whether a style of the working table differs from the document's, as the command decides
// which styles to log and lay out again: its paragraph record, or any of its character bytes.
bool styleChanged(const cStyleAttr& working, const cStyleAttr& document);
