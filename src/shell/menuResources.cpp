// The menu, hint and accelerator resources of the application, and the two menu forms.
#include "shell/menuResources.h"

#include <string>
#include <vector>

#include "platform/core/zEvents.h"
#include "platform/core/zResources.h"
#include "platform/menu/zAccelTable.h"
#include "platform/menu/zMenu.h"
#include "shell/commandIds.h"

namespace {

// One menu line: a command (id > 0), a separator (id 0, no text) or a popup (popupId set).
struct line {
    // Separators and popups have 0 here, which keeps them out of the hint registration in
    // registerShellResources.
    int32_t id;
    // An ampersand marks the mnemonic letter, and the part after the tab is the key shown beside
    // the item. That part is display text only: the key works through the accelerator tables
    // below, so a changed shortcut has to be changed in both places.
    const char* text;
    // Only the state the item starts with; it can be enabled or greyed later, as the two form
    // functions do with the document options.
    bool grey;
    // Registered as the string resource with the command's id; null registers none.
    const char* hint;
    // Left out in command lines, where the default 0 tells fill that the line is not a popup.
    int32_t popupId = 0;
};
// The text has to be null and not "", because fill recognizes a separator by the null pointer.
constexpr line sep{0, nullptr, false, nullptr};

// One menu resource: the id it is registered under and its lines from top to bottom.
struct menuData {
    int32_t id;
    std::vector<line> lines;
};

// Popup resources that exist only inside other menus.
enum : int32_t { menuUnits = 1185, menuDocumentPopup = 1196 };

// Holds the menus in their program form: Edit has Delete Line, Block and Fold, Search has the line
// commands, and the document-only options start grey. useDocumentMenus and useProgramMenus look
// for these same items, so a change here may need one there. The table is built on the first call
// and stays in place until the program ends, which registerShellResources needs because it keeps
// pointers into it. A menu used as a popup stands before the one that opens it, such as menuUnits
// before menuOptions.
const std::vector<menuData>& menus() {
    static const std::vector<menuData> all = {
        {menuFile,
         {{cmdNew, "&New\tCtrl+N", false, "Start a new program"},
          {cmdOpen, "&Open...\tCtrl+O", false, "Open a program or a document"},
          {cmdClose, "&Close\tCtrl+F4", true, "Close the current program"},
          {cmdCloseAll, "Clos&e All", true, "Close all programs"},
          sep,
          {cmdSave, "&Save\tCtrl+S", true, "Save the current program"},
          {cmdSaveAs, "Save &As...", true, "Save the current program under a new name"},
          {cmdSaveReportAs, "Save &Report As...", true, "Save the current report as a separate document"},
          {cmdSaveDraftAs, "Save &Draft As...", true, "Save the current draft as a separate document"},
          sep,
          {cmdNewInputFile, "New &Input File", true, "Create a new input file"},
          {cmdOpenInputFile, "Open Input &File...", true, "Open an input file"},
          {cmdCloseInputFile, "Close Input File", true, "Close the current input file"},
          {cmdSaveInputFile, "Save Input File\tCtrl+S", true, "Save the current input file"},
          {cmdSaveInputFileAs, "Save Input File As...", true, "Save the current input file under a new name"},
          sep,
          {cmdPrint, "&Print...\tCtrl+P", true, "Print the currently visible Editor's or Document's content"},
          {cmdPrinterSetup, "Prin&ter Setup...", false, "Change printer options"},
          sep,
          {cmdCreateExecutable, "Create &Executable...", true, "Create a Cavorin executable for CavRun"},
          sep,
          {cmdExit, "E&xit\tAlt+F4", false, "Exit Cavorin"}}},
        {menuEdit,
         {{cmdUndo, "&Undo\tCtrl+Z", true, "Undo the last editing action"},
          {cmdRedo, "&Redo\tCtrl+Shift+Z", true, "Redo the last undone editing action"},
          sep,
          {cmdCut, "Cu&t\tCtrl+X", true, "Cut the selected text (copy to the clipboard and delete)"},
          {cmdCopy, "&Copy\tCtrl+C", true, "Copy the selected text to the clipboard"},
          {cmdPaste, "&Paste\tCtrl+V", true, "Paste from the clipboard to the current position"},
          {cmdPasteSpecial, "Paste &Special...", true, "Paste from the clipboard in a specific format"},
          {cmdDelete, "D&elete\tDel", true, "Delete the selected text"},
          {cmdDeleteLine, "Delete &Line\tCtrl+Y", true, "Delete the line at the current position"},
          {cmdSelectAll, "Select &All\tCtrl+A", true, "Select the entire text"},
          {cmdClearDraft, "Clear &Draft", true, "Clear the Draft document"},
          sep,
          {cmdBlock, "&Block\tCtrl+[", true,
          "Insert a block around the selected text or a new block (if no selection)"},
          {cmdFold, "&Fold\tCtrl+F", true, "Fold/Unfold block at the current position"}}},
        {menuSearch,
         {{cmdFind, "&Find...\tShift+F3", true, "Find specified text"},
          {cmdFindAgain, "Find &Again\tF3", true, "Find again"},
          {cmdReplace, "&Replace...\tShift+F2", true, "Find and replace specified text"},
          {cmdReplaceAgain, "Replace A&gain\tF2", true, "Replace again"},
          sep,
          {cmdGoToTop, "Go to &Top\tCtrl+Home", true, "Go to top of file"},
          {cmdGoToEnd, "Go to &End\tCtrl+End", true, "Go to end of file"},
          {cmdGoToLine, "Go to &Line...", true, "Go to specified line"},
          {cmdGoToExecutionLine, "Go to E&xecution point", true, "Go to the current execution point"}}},
        {menuRun,
         {{cmdCompile, "&Compile\tCtrl+F9", true, "Compile the current program"},
          {cmdRun, "&Run\tF9", true, "Start/Resume running the current program"},
          {cmdStepOver, "Step &Over\tF8", true, "Execute the current line while stepping over functions"},
          {cmdStepInto, "Step &Into\tF7", true, "Execute the current line while stepping into functions"},
          {cmdPause, "&Pause\tF6", true, "Pause the current program"},
          {cmdStop, "&Stop\tF5", true, "Stop the current program"},
          sep,
          {cmdCallingFunction, "C&alling Function\tCtrl+<", false, "Move inspection position to the calling function"},
          {cmdCalledFunction, "Calle&d Function\tCtrl+>", false, "Move inspection position to the called function"},
          {cmdGoToExecutionPoint, "Go to E&xecution point", false, "Go to the current execution point"},
          {cmdInspect, "I&nspect\tF12", false, "Inspect variable at the current position"},
          {cmdBreakpoint, "&Breakpoint\tF4", true, "Toggle breakpoint at the current line"},
          {cmdClearBreakpoints, "C&lear Breakpoints", false, "Clear all breakpoints"},
          sep,
          {cmdPreviousError, "Pre&vious Error\tCtrl+Shift+<", true, "Show the line with the previous error or warning"},
          {cmdNextError, "Ne&xt Error\tCtrl+Shift+>", true, "Show the line with next error or warning"}}},
        {menuUnits,
         {{cmdUnitsInch, "&Inch", true, "Set the measurement units to Inches in the current Document"},
          {cmdUnitsCentimeters, "&Centimeters", true,
          "Set the measurement units to Centimeters in the current Document"}}},
        {menuOptions,
         {{cmdEditorOptions, "&Editor...", false, "Change Editor options"},
          {cmdDocumentOptions, "&Document...", false, "Change Document options"},
          sep,
          {cmdProgramBar, "View &Program Bar", false, "Show the Program bar (turn off to hide)"},
          {cmdDocumentBar, "View D&ocument Bar", false, "Show the Document bar (turn off to hide)"},
          {cmdStatusBar, "View &Status Bar", false, "Show the Status bar (turn off to hide)"},
          {cmdAutoSize, "Panes &Auto-Size", false, "Resize panes automatically when changing the active pane"},
          {cmdIgnoreWarnings, "Ignore Compiler War&nings", false, "Ignore compiler warnings and notices"},
          sep,
          {cmdViewRuler, "View Document &Ruler", true, "Show ruler in the current Document (turn off to hide)"},
          {cmdViewMargins, "View Document &Margins", true,
          "Show top/bottom margins in the current Document (turn off to hide)"},
          {cmdViewWholePage, "View Document &Whole page", true,
           "Show the whole page in the current Document (turn off to restore normal view)"},
          {cmdViewSpecialCharacters, "View Document Spe&cial characters", true,
           "Show special characters in the current Document (turn off to clear)"},
          {cmdUpdateFields, "Update Document &Fields", true, "Automatic update of fields in the current Document"},
          {0, "Set Document &Units", false, nullptr, menuUnits}}},
        {menuDocumentPopup,
         {{cmdReportTab, "&Report", true, nullptr}, {cmdDraftTab, "&Draft", true, nullptr}}},
        {menuWindow,
         {{cmdCascade, "&Cascade\tShift+F5", true, "Cascade windows"},
          {cmdTile, "&Tile\tShift+F4", true, "Tile windows"},
          {cmdMinimizeAll, "&Minimize All", true, "Minimize all windows"},
          {cmdArrangeIcons, "&Arrange Icons", true, "Arrange iconized windows"},
          sep,
          {cmdSplitHorizontal, "&Horizontal Split\tShift+F9", true, "Split the current program's window horizontally"},
          {cmdSplitVertical, "&Vertical Split\tShift+F8", true, "Split the current program's window vertically"},
          {cmdMaximizePane, "Ma&ximize Pane\tShift+F7", true, "Maximize the current pane"},
          {cmdTogglePanes, "&Toggle Panes\tShift+F6", true, "Toggle Editor/Document panes (size & focus)"},
          sep,
          {cmdInputTab, "&Input", true, "Select the Input file for editing"},
          {cmdModules, "Mo&dules...", true, "Edit the module list of the current program"},
          {0, "&Document", false, nullptr, menuDocumentPopup},
          {cmdReportDraft, "&Report/Draft\tCtrl+D", true, "Toggle Report/Draft in the Document pane"},
          {cmdMessagePane, "Me&ssage\tCtrl+M", true, "Show/Hide the Message pane"}}},
        {menuEditorPopup, {{cmdFirstModule, "&Main", true, nullptr}}},
        {menuHelp,
         {{cmdHelpContents, "&Contents\tF1", false, "Show contents of online Help"},
          {cmdHelpSearch, "&Search\tCtrl+F1", false, "Search for help on keyword"},
          sep,
          {cmdAbout, "&About Cavorin...", false, "Show the program's version and copyright"}}},
        {menuFormat,
         {{cmdCharacter, "&Character...", false, "Change the appearance of characters"},
          {cmdParagraph, "&Paragraph...", false, "Change the appearance of paragraphs"},
          {cmdStyle, "&Style...", false, "Change the style of paragraphs"},
          {cmdPageFormat, "Pa&ge...", false, "Change the appearance of the page"},
          sep,
          {cmdDefineStyles, "&Define Styles...", false, "Define styles and apply them to the document"}}},
        {menuViewer,
         {{cmdInsertVariable, "&Variable...", false, "Insert a Variable viewer at the current position"},
          {cmdInsertTable, "&Table...", false, "Insert a Table viewer at the current position"},
          {cmdInsertGraph, "&Graph...", false, "Insert a Graph viewer at the current position"},
          {cmdInsertImage, "&Image...", false, "Insert an Image viewer at the current position"}}},
        {menuField,
         {{cmdFigureNumber, "&Figure number", false, "Insert a Figure number at the current position"},
          {cmdTableNumber, "&Table number", false, "Insert a Table number at the current position"},
          {cmdReferenceNumber, "&Reference number", false, "Insert a Reference number at the current position"},
          {cmdEquationNumber, "&Equation number", false, "Insert an Equation number at the current position"},
          {cmdPageNumber, "&Page number", false, "Insert a Page number at the current position"}}},
        {menuInsert,
         {{0, "&Viewer\tF11", false, nullptr, menuViewer},
          {0, "F&ield\tF12", false, nullptr, menuField},
          {cmdFigureCaption, "&Figure caption", false, "Insert a Figure caption at the current position"},
          {cmdTableCaption, "&Table caption", false, "Insert a Table caption at the current position"},
          {cmdReferenceCaption, "&Reference caption", false, "Insert a Reference caption at the current position"},
          {cmdInsertEquation, "E&quation...\tCtrl+Q", false, "Insert an Equation at the current position"},
          {cmdInsertExpression, "E&xpression...", false, "Insert an Expression at the current position"},
          {cmdInsertPicture, "&Picture...", false, "Insert a Picture at the current position"},
          {cmdInsertDate, "&Date...", false, "Insert a Date at the current position"},
          {cmdPageBreak, "Pa&ge break\tCtrl+Enter", false, "Insert a Page break at the current position"},
          {cmdLineBreak, "&Line break\tShift+Enter", false, "Insert a Line break at the current position"},
          {cmdNonbreakingSpace, "&Nonbreaking space\tCtrl+Shift+Spacebar", false,
           "Insert a nonbreaking space at the current position"}}},
        {menuTools,
         {{cmdDocumentSpelling, "&Document spelling", false, "Check spelling of document from the current position"},
          {cmdWordSpelling, "&Word spelling\tCtrl+W", false, "Check spelling of word at current position"},
          {cmdDictionary, "Di&ctionary...", false, "Edit personal dictionaries"},
          {cmdCharacterMap, "Character &Map...", false, "Open a character map for the current font"}}},
    };
    return all;
}

// Hints of commands that the resources above do not carry as items.
struct hint {
    int32_t id;
    const char* text;
};
// Go to Page, for example, enters the Search menu only when useDocumentMenus adds it, so its hint
// cannot come from the table.
constexpr hint extraHints[] = {
    {cmdCreateLibrary, "Create a Cavorin library"},
    {cmdGoToPage, "Go to specified page"},
};

// Appends the lines to m in table order. The popup test has to come first, because a popup also
// has id 0, and the null-text test then picks out the separators; what remains is a command.
void fill(zMenu& m, const std::vector<line>& lines) {
    for (const line& l : lines) {
        if (l.popupId) {
            // The submenu is created from its own resource id, so its lines stay in one place in
            // the table. No pointer to it is kept here; it is handed over to m.
            m.appendPopup(l.text, new zMenu(l.popupId));
        } else if (!l.text) {
            m.appendSeparator();
        } else {
            m.appendItem(l.id, l.text, l.grey ? mfGrayed : 0);
        }
    }
}

// Keys of both forms, then those of one form only. Delete, Shift+Enter, Ctrl+Enter and
// Ctrl+Shift+Space are typed into the panes and never become commands.
const std::vector<zAccel> commonKeys = {
    {'N', zCtrl, cmdNew}, {'O', zCtrl, cmdOpen}, {vk::f4, zCtrl, cmdClose}, {'S', zCtrl, cmdSave},
    {vk::f4, zAlt, cmdExit}, {'P', zCtrl, cmdPrint}, {'Z', zCtrl, cmdUndo}, {'Z', zCtrl | zShift, cmdRedo},
    {'X', zCtrl, cmdCut}, {'C', zCtrl, cmdCopy}, {'V', zCtrl, cmdPaste}, {'A', zCtrl, cmdSelectAll},
    {vk::f3, zShift, cmdFind}, {vk::f3, 0, cmdFindAgain}, {vk::f2, zShift, cmdReplace}, {vk::f2, 0, cmdReplaceAgain},
    {vk::home, zCtrl, cmdGoToTop}, {vk::end, zCtrl, cmdGoToEnd},
    {vk::f9, zCtrl, cmdCompile}, {vk::f9, 0, cmdRun}, {vk::f8, 0, cmdStepOver}, {vk::f7, 0, cmdStepInto}, {vk::f6, 0,
    cmdPause},
    {vk::f5, 0, cmdStop}, {vk::oemComma, zCtrl, cmdCallingFunction}, {vk::oemPeriod, zCtrl, cmdCalledFunction},
    {vk::f4, 0, cmdBreakpoint},
    {vk::oemComma, zCtrl | zShift, cmdPreviousError}, {vk::oemPeriod, zCtrl | zShift, cmdNextError},
    {vk::f5, zShift, cmdCascade}, {vk::f4, zShift, cmdTile}, {vk::f9, zShift, cmdSplitHorizontal}, {vk::f8, zShift,
    cmdSplitVertical},
    {vk::f7, zShift, cmdMaximizePane}, {vk::f6, zShift, cmdTogglePanes}, {'D', zCtrl, cmdReportDraft}, {'M', zCtrl,
    cmdMessagePane},
    {vk::f1, 0, cmdHelpContents}, {vk::f1, zCtrl, cmdHelpSearch},
};
// Joined to commonKeys for accelProgram alone, so Ctrl+Y, Ctrl+F and F12 give no command through
// the document table. Ctrl+[ stands in both special tables, since each form needs it and
// commonKeys does not have it. These vectors are filled during static initialization, so
// registerShellResources must not be called from another source file's static initializer.
const std::vector<zAccel> programKeys = {
    {'Y', zCtrl, cmdDeleteLine}, {vk::oem4, zCtrl, cmdBlock}, {'F', zCtrl, cmdFold}, {vk::f12, 0, cmdInspect},
};
// The Viewer popup (8600) opens from F11; F12 belongs to the document's own key handling.
// The format bar's buttons and lists have keys of their own; Ctrl+[ comes as 8212, which the
// document takes for Subscript.
const std::vector<zAccel> documentKeys = {
    {vk::f11, 0, cmdViewerPopup}, {'Q', zCtrl, cmdInsertEquation}, {'W', zCtrl, cmdWordSpelling},
    {'B', zCtrl, cmdBold}, {'I', zCtrl, cmdItalic}, {'U', zCtrl, cmdUnderline}, {'G', zCtrl, cmdGreek},
    {vk::oem6, zCtrl, cmdSuperscript}, {vk::oem4, zCtrl, cmdBlock},
    {'L', zCtrl, cmdAlignLeft}, {'E', zCtrl, cmdAlignCenter}, {'R', zCtrl, cmdAlignRight}, {'J', zCtrl, cmdJustify},
    {'T', zCtrl, cmdStyleList}, {'H', zCtrl, cmdSizeList}, {vk::oemPlus, zCtrl, cmdSizeUp}, {vk::oemMinus, zCtrl,
    cmdSizeDown},
};

// Returns a new list with a's keys first and leaves both inputs as they are. Duplicates are not
// removed, so a key should stand either in the common list or in a special one, not in both.
std::vector<zAccel> joined(const std::vector<zAccel>& a, const std::vector<zAccel>& b) {
    std::vector<zAccel> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// Where Insert, Format and Tools go: after Search, one further when a system menu leads.
int32_t documentPopupsAt(const cMenuForms& f) {
    // With File, Edit and Search at positions 0 to 2 the answer is 3. If position 0 holds
    // something other than the File menu, everything is one further along and the answer is 4. An
    // empty bar also gives 3, without popupAt being asked.
    return f.bar->count() > 0 && f.bar->popupAt(0) != f.file ? 4 : 3;
}

}  // namespace

// Publishes the tables above as resources: a builder for each menu, a string for each hint under
// its command's id, and one accelerator table for each form. Menus are created by id in fill and
// useDocumentMenus, so this has to run before either is used.
void registerShellResources() {
    for (const menuData& m : menus()) {
        // The builder captures this pointer by value. It stays valid after the loop because it
        // points into the static table and not at a copy of the entry.
        const std::vector<line>* lines = &m.lines;
        zResources::addMenu(m.id, [lines](zMenu& into) { fill(into, *lines); });
        // Separators and popups drop out by their id 0, and items such as Report and Draft by
        // their null hint.
        for (const line& l : m.lines)
            if (l.id > 0 && l.hint) zResources::addString(l.id, l.hint);
    }
    for (const hint& h : extraHints) zResources::addString(h.id, h.text);
    // Each recent file item opens a program.
    for (int32_t id = cmdRecentFirst; id <= cmdRecentLast; ++id) zResources::addString(id, "Open this program");
    // Both tables begin with the same common keys, so a shortcut meant for both forms is added
    // once, in commonKeys.
    zResources::addAccelTable(accelProgram, joined(commonKeys, programKeys));
    zResources::addAccelTable(accelDocument, joined(commonKeys, documentKeys));
}

// Changes the existing menus in place from the program form to the document form: Edit loses its
// program commands, the bar gains Insert, Format and Tools, Search exchanges its line commands for
// Go to Page, and the document options become available. A second call in a row does nothing,
// because programForm is then already 0. The bar and the edit, search and options menus must
// exist, as they are used without a test.
void useDocumentMenus(cMenuForms& f) {
    if (!f.programForm) return;
    // The separator that stands before Block goes with it.
    for (int32_t i = 1; i < f.edit->count(); ++i)
        if (f.edit->item(i).id == cmdBlock && f.edit->item(i - 1).isSeparator()) {
            // Removing an item shifts the positions behind it, so the search ends here. It starts
            // at 1 because each step looks at the item before.
            f.edit->removeItem(i - 1);
            break;
        }
    // Must follow the search above, which finds the separator only by the Block item standing
    // directly behind it.
    for (int32_t id : {cmdDeleteLine, cmdBlock, cmdFold}) f.edit->deleteItem(id);
    // Worked out once, before the bar changes. The three popups then go in side by side, at 3, 4
    // and 5, or at 4, 5 and 6 when another menu stands before File.
    int32_t p = documentPopupsAt(f);
    f.bar->insertPopup(p, "&Insert", new zMenu(menuInsert));
    f.bar->insertPopup(p + 1, "Forma&t", new zMenu(menuFormat));
    f.bar->insertPopup(p + 2, "Too&ls", new zMenu(menuTools));
    // These two exist only in the program form. The Run menu's own item for the execution point
    // has a different id, cmdGoToExecutionPoint, and is not affected.
    f.search->deleteItem(cmdGoToLine);
    f.search->deleteItem(cmdGoToExecutionLine);
    f.search->appendItem(cmdGoToPage, "Go to &Page...");
    // Covers the ids from the ruler to the centimetre command, both included. The latter sits in
    // the nested units popup, not directly in Options. useProgramMenus greys the same range, so
    // the two loops have to be changed together.
    for (int32_t id = cmdViewRuler; id <= cmdUnitsCentimeters; ++id) f.options->enable(id, true);
    // Written last, after every menu has been changed; this flag alone tells both functions which
    // form the menus are in.
    f.programForm = 0;
}

// Undoes useDocumentMenus, and does nothing when the program form is already present. The result
// has to match the order in the menu table, because the next switch to the document form searches
// for the same items again.
void useProgramMenus(cMenuForms& f) {
    if (f.programForm) return;
    // Worked out anew instead of remembered, so the popups are still found if a menu before File
    // has come or gone since they were inserted.
    int32_t p = documentPopupsAt(f);
    // Each removal moves the next popup down to p, so the position stays the same: Insert goes
    // first, then Format and Tools arrive there in turn. The count test ends the loop early if the
    // bar has no popup left at p.
    for (int i = 0; i < 3 && p < f.bar->count(); ++i) f.bar->removePopup(p);
    // Select All and Clear Draft belong to both forms, but they are taken out so that they can be
    // appended again behind Delete Line, as in the table. cmdEditReserved has no line in that
    // table.
    for (int32_t id : {cmdSelectAll, cmdClearDraft, cmdEditReserved}) f.edit->deleteItem(id);
    f.edit->appendItem(cmdDeleteLine, "Delete &Line\tCtrl+Y");
    f.edit->appendItem(cmdSelectAll, "Select &All\tCtrl+A");
    f.edit->appendItem(cmdClearDraft, "Clear &Draft");
    // Puts back the separator directly before Block, where the next useDocumentMenus looks for it.
    f.edit->appendSeparator();
    f.edit->appendItem(cmdBlock, "&Block\tCtrl+[");
    f.edit->appendItem(cmdFold, "&Fold\tCtrl+F");
    // The reverse exchange in Search: Go to Page leaves, and the two line commands return at the
    // end of the menu, in table order.
    f.search->deleteItem(cmdGoToPage);
    f.search->appendItem(cmdGoToLine, "Go to &Line...");
    f.search->appendItem(cmdGoToExecutionLine, "Go to E&xecution point");
    // Greys the document options again, over exactly the ids that useDocumentMenus enabled.
    for (int32_t id = cmdViewRuler; id <= cmdUnitsCentimeters; ++id) f.options->enable(id, false);
    // Allows the next useDocumentMenus to do its work; without it that call would return at once.
    f.programForm = 1;
}
