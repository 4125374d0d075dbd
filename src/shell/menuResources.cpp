// The menu, hint and accelerator resources of the application, and the two menu forms.
#include "shell/menuResources.h"

#include <string>
#include <vector>

#include "platform/core/zEvents.h"
#include "platform/core/zResources.h"
#include "platform/menu/zAccelTable.h"
#include "platform/menu/zMenu.h"

namespace {

// One menu line: a command (id > 0), a separator (id 0, no text) or a popup (popupId set).
struct line {
    int32_t id;
    const char* text;
    bool grey;
    const char* hint;
    int32_t popupId = 0;
};
constexpr line sep{0, nullptr, false, nullptr};

struct menuData {
    int32_t id;
    std::vector<line> lines;
};

// Popup resources that exist only inside other menus.
enum : int32_t { menuUnits = 1185, menuDocumentPopup = 1196 };

const std::vector<menuData>& menus() {
    static const std::vector<menuData> all = {
        {menuFile,
         {{8101, "&New\tCtrl+N", false, "Start a new program"},
          {8102, "&Open...\tCtrl+O", false, "Open a program or a document"},
          {8103, "&Close\tCtrl+F4", true, "Close the current program"},
          {8104, "Clos&e All", true, "Close all programs"},
          sep,
          {8131, "&Save\tCtrl+S", true, "Save the current program"},
          {8132, "Save &As...", true, "Save the current program under a new name"},
          {8133, "Save &Report As...", true, "Save the current report as a separate document"},
          {8134, "Save &Draft As...", true, "Save the current draft as a separate document"},
          sep,
          {8121, "New &Input File", true, "Create a new input file"},
          {8122, "Open Input &File...", true, "Open an input file"},
          {8123, "Close Input File", true, "Close the current input file"},
          {8124, "Save Input File\tCtrl+S", true, "Save the current input file"},
          {8125, "Save Input File As...", true, "Save the current input file under a new name"},
          sep,
          {8136, "&Print...\tCtrl+P", true, "Print the currently visible Editor's or Document's content"},
          {8137, "Prin&ter Setup...", false, "Change printer options"},
          sep,
          {8141, "Create &Executable...", true, "Create a Cavorin executable for CavRun"},
          sep,
          {8153, "E&xit\tAlt+F4", false, "Exit Cavorin"}}},
        {menuEdit,
         {{8201, "&Undo\tCtrl+Z", true, "Undo the last editing action"},
          {8202, "&Redo\tCtrl+Shift+Z", true, "Redo the last undone editing action"},
          sep,
          {8203, "Cu&t\tCtrl+X", true, "Cut the selected text (copy to the clipboard and delete)"},
          {8204, "&Copy\tCtrl+C", true, "Copy the selected text to the clipboard"},
          {8205, "&Paste\tCtrl+V", true, "Paste from the clipboard to the current position"},
          {8206, "Paste &Special...", true, "Paste from the clipboard in a specific format"},
          {8207, "D&elete\tDel", true, "Delete the selected text"},
          {8208, "Delete &Line\tCtrl+Y", true, "Delete the line at the current position"},
          {8209, "Select &All\tCtrl+A", true, "Select the entire text"},
          {8210, "Clear &Draft", true, "Clear the Draft document"},
          sep,
          {8212, "&Block\tCtrl+[", true, "Insert a block around the selected text or a new block (if no selection)"},
          {8213, "&Fold\tCtrl+F", true, "Fold/Unfold block at the current position"}}},
        {menuSearch,
         {{8301, "&Find...\tShift+F3", true, "Find specified text"},
          {8302, "Find &Again\tF3", true, "Find again"},
          {8303, "&Replace...\tShift+F2", true, "Find and replace specified text"},
          {8304, "Replace A&gain\tF2", true, "Replace again"},
          sep,
          {8305, "Go to &Top\tCtrl+Home", true, "Go to top of file"},
          {8306, "Go to &End\tCtrl+End", true, "Go to end of file"},
          {8307, "Go to &Line...", true, "Go to specified line"},
          {8311, "Go to E&xecution point", true, "Go to the current execution point"}}},
        {menuRun,
         {{8401, "&Compile\tCtrl+F9", true, "Compile the current program"},
          {8403, "&Run\tF9", true, "Start/Resume running the current program"},
          {8404, "Step &Over\tF8", true, "Execute the current line while stepping over functions"},
          {8405, "Step &Into\tF7", true, "Execute the current line while stepping into functions"},
          {8406, "&Pause\tF6", true, "Pause the current program"},
          {8407, "&Stop\tF5", true, "Stop the current program"},
          sep,
          {8408, "C&alling Function\tCtrl+<", false, "Move inspection position to the calling function"},
          {8409, "Calle&d Function\tCtrl+>", false, "Move inspection position to the called function"},
          {8410, "Go to E&xecution point", false, "Go to the current execution point"},
          {8411, "I&nspect\tF12", false, "Inspect variable at the current position"},
          {8413, "&Breakpoint\tF4", true, "Toggle breakpoint at the current line"},
          {8414, "C&lear Breakpoints", false, "Clear all breakpoints"},
          sep,
          {8416, "Pre&vious Error\tCtrl+Shift+<", true, "Show the line with the previous error or warning"},
          {8415, "Ne&xt Error\tCtrl+Shift+>", true, "Show the line with next error or warning"}}},
        {menuUnits,
         {{8513, "&Inch", true, "Set the measurement units to Inches in the current Document"},
          {8514, "&Centimeters", true, "Set the measurement units to Centimeters in the current Document"}}},
        {menuOptions,
         {{8501, "&Editor...", false, "Change Editor options"},
          {8502, "&Document...", false, "Change Document options"},
          sep,
          {8503, "View &Program Bar", false, "Show the Program bar (turn off to hide)"},
          {8504, "View D&ocument Bar", false, "Show the Document bar (turn off to hide)"},
          {8505, "View &Status Bar", false, "Show the Status bar (turn off to hide)"},
          {8506, "Panes &Auto-Size", false, "Resize panes automatically when changing the active pane"},
          {8507, "Ignore Compiler War&nings", false, "Ignore compiler warnings and notices"},
          sep,
          {8508, "View Document &Ruler", true, "Show ruler in the current Document (turn off to hide)"},
          {8509, "View Document &Margins", true, "Show top/bottom margins in the current Document (turn off to hide)"},
          {8510, "View Document &Whole page", true,
           "Show the whole page in the current Document (turn off to restore normal view)"},
          {8511, "View Document Spe&cial characters", true,
           "Show special characters in the current Document (turn off to clear)"},
          {8512, "Update Document &Fields", true, "Automatic update of fields in the current Document"},
          {0, "Set Document &Units", false, nullptr, menuUnits}}},
        {menuDocumentPopup,
         {{9514, "&Report", true, nullptr}, {9515, "&Draft", true, nullptr}}},
        {menuWindow,
         {{9501, "&Cascade\tShift+F5", true, "Cascade windows"},
          {9502, "&Tile\tShift+F4", true, "Tile windows"},
          {9503, "&Minimize All", true, "Minimize all windows"},
          {9504, "&Arrange Icons", true, "Arrange iconized windows"},
          sep,
          {9505, "&Horizontal Split\tShift+F9", true, "Split the current program's window horizontally"},
          {9506, "&Vertical Split\tShift+F8", true, "Split the current program's window vertically"},
          {9507, "Ma&ximize Pane\tShift+F7", true, "Maximize the current pane"},
          {9508, "&Toggle Panes\tShift+F6", true, "Toggle Editor/Document panes (size & focus)"},
          sep,
          {9509, "&Input", true, "Select the Input file for editing"},
          {9511, "Mo&dules...", true, "Edit the module list of the current program"},
          {0, "&Document", false, nullptr, menuDocumentPopup},
          {9516, "&Report/Draft\tCtrl+D", true, "Toggle Report/Draft in the Document pane"},
          {9512, "Me&ssage\tCtrl+M", true, "Show/Hide the Message pane"}}},
        {menuEditorPopup, {{9517, "&Main", true, nullptr}}},
        {menuHelp,
         {{9601, "&Contents\tF1", false, "Show contents of online Help"},
          {9602, "&Search\tCtrl+F1", false, "Search for help on keyword"},
          sep,
          {9603, "&About Cavorin...", false, "Show the program's version and copyright"}}},
        {menuFormat,
         {{8701, "&Character...", false, "Change the appearance of characters"},
          {8702, "&Paragraph...", false, "Change the appearance of paragraphs"},
          {8703, "&Style...", false, "Change the style of paragraphs"},
          {8704, "Pa&ge...", false, "Change the appearance of the page"},
          sep,
          {8705, "&Define Styles...", false, "Define styles and apply them to the document"}}},
        {menuViewer,
         {{8601, "&Variable...", false, "Insert a Variable viewer at the current position"},
          {8602, "&Table...", false, "Insert a Table viewer at the current position"},
          {8603, "&Graph...", false, "Insert a Graph viewer at the current position"},
          {8604, "&Image...", false, "Insert an Image viewer at the current position"}}},
        {menuField,
         {{8610, "&Figure number", false, "Insert a Figure number at the current position"},
          {8611, "&Table number", false, "Insert a Table number at the current position"},
          {8612, "&Reference number", false, "Insert a Reference number at the current position"},
          {8613, "&Equation number", false, "Insert an Equation number at the current position"},
          {8617, "&Page number", false, "Insert a Page number at the current position"}}},
        {menuInsert,
         {{0, "&Viewer\tF11", false, nullptr, menuViewer},
          {0, "F&ield\tF12", false, nullptr, menuField},
          {8614, "&Figure caption", false, "Insert a Figure caption at the current position"},
          {8615, "&Table caption", false, "Insert a Table caption at the current position"},
          {8616, "&Reference caption", false, "Insert a Reference caption at the current position"},
          {8620, "E&quation...\tCtrl+Q", false, "Insert an Equation at the current position"},
          {8621, "E&xpression...", false, "Insert an Expression at the current position"},
          {8625, "&Picture...", false, "Insert a Picture at the current position"},
          {8618, "&Date...", false, "Insert a Date at the current position"},
          {8641, "Pa&ge break\tCtrl+Enter", false, "Insert a Page break at the current position"},
          {8642, "&Line break\tShift+Enter", false, "Insert a Line break at the current position"},
          {8643, "&Nonbreaking space\tCtrl+Shift+Spacebar", false,
           "Insert a nonbreaking space at the current position"}}},
        {menuTools,
         {{8801, "&Document spelling", false, "Check spelling of document from the current position"},
          {8802, "&Word spelling\tCtrl+W", false, "Check spelling of word at current position"},
          {8803, "Di&ctionary...", false, "Edit personal dictionaries"},
          {8810, "Character &Map...", false, "Open a character map for the current font"}}},
    };
    return all;
}

// Hints of commands that the resources above do not carry as items.
struct hint {
    int32_t id;
    const char* text;
};
constexpr hint extraHints[] = {
    {8142, "Create a Cavorin library"},
    {8308, "Go to specified page"},
};

void fill(zMenu& m, const std::vector<line>& lines) {
    for (const line& l : lines) {
        if (l.popupId) {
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
    {'N', zCtrl, 8101}, {'O', zCtrl, 8102}, {vk::f4, zCtrl, 8103}, {'S', zCtrl, 8131},
    {vk::f4, zAlt, 8153}, {'P', zCtrl, 8136}, {'Z', zCtrl, 8201}, {'Z', zCtrl | zShift, 8202},
    {'X', zCtrl, 8203}, {'C', zCtrl, 8204}, {'V', zCtrl, 8205}, {'A', zCtrl, 8209},
    {vk::f3, zShift, 8301}, {vk::f3, 0, 8302}, {vk::f2, zShift, 8303}, {vk::f2, 0, 8304},
    {vk::home, zCtrl, 8305}, {vk::end, zCtrl, 8306},
    {vk::f9, zCtrl, 8401}, {vk::f9, 0, 8403}, {vk::f8, 0, 8404}, {vk::f7, 0, 8405}, {vk::f6, 0, 8406},
    {vk::f5, 0, 8407}, {vk::oemComma, zCtrl, 8408}, {vk::oemPeriod, zCtrl, 8409}, {vk::f4, 0, 8413},
    {vk::oemComma, zCtrl | zShift, 8416}, {vk::oemPeriod, zCtrl | zShift, 8415},
    {vk::f5, zShift, 9501}, {vk::f4, zShift, 9502}, {vk::f9, zShift, 9505}, {vk::f8, zShift, 9506},
    {vk::f7, zShift, 9507}, {vk::f6, zShift, 9508}, {'D', zCtrl, 9516}, {'M', zCtrl, 9512},
    {vk::f1, 0, 9601}, {vk::f1, zCtrl, 9602},
};
const std::vector<zAccel> programKeys = {
    {'Y', zCtrl, 8208}, {vk::oem4, zCtrl, 8212}, {'F', zCtrl, 8213}, {vk::f12, 0, 8411},
};
// The Viewer popup (8600) opens from F11; F12 belongs to the document's own key handling.
// The format bar's buttons and lists have keys of their own; Ctrl+[ comes as 8212, which the
// document takes for Subscript.
const std::vector<zAccel> documentKeys = {
    {vk::f11, 0, 8600}, {'Q', zCtrl, 8620}, {'W', zCtrl, 8802},
    {'B', zCtrl, 9801}, {'I', zCtrl, 9802}, {'U', zCtrl, 9803}, {'G', zCtrl, 9804},
    {vk::oem6, zCtrl, 9805}, {vk::oem4, zCtrl, 8212},
    {'L', zCtrl, 9807}, {'E', zCtrl, 9808}, {'R', zCtrl, 9809}, {'J', zCtrl, 9810},
    {'T', zCtrl, 9821}, {'H', zCtrl, 9822}, {vk::oemPlus, zCtrl, 9823}, {vk::oemMinus, zCtrl, 9824},
};

std::vector<zAccel> joined(const std::vector<zAccel>& a, const std::vector<zAccel>& b) {
    std::vector<zAccel> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// Where Insert, Format and Tools go: after Search, one further when a system menu leads.
int32_t documentPopupsAt(const cMenuForms& f) {
    return f.bar->count() > 0 && f.bar->popupAt(0) != f.file ? 4 : 3;
}

}  // namespace

void registerShellResources() {
    for (const menuData& m : menus()) {
        const std::vector<line>* lines = &m.lines;
        zResources::addMenu(m.id, [lines](zMenu& into) { fill(into, *lines); });
        for (const line& l : m.lines)
            if (l.id > 0 && l.hint) zResources::addString(l.id, l.hint);
    }
    for (const hint& h : extraHints) zResources::addString(h.id, h.text);
    // Each recent file item opens a program.
    for (int32_t id = 8154; id <= 8164; ++id) zResources::addString(id, "Open this program");
    zResources::addAccelTable(accelProgram, joined(commonKeys, programKeys));
    zResources::addAccelTable(accelDocument, joined(commonKeys, documentKeys));
}

void useDocumentMenus(cMenuForms& f) {
    if (!f.programForm) return;
    // The separator that stands before Block goes with it.
    for (int32_t i = 1; i < f.edit->count(); ++i)
        if (f.edit->item(i).id == 8212 && f.edit->item(i - 1).isSeparator()) {
            f.edit->removeItem(i - 1);
            break;
        }
    for (int32_t id : {8208, 8212, 8213}) f.edit->deleteItem(id);
    int32_t p = documentPopupsAt(f);
    f.bar->insertPopup(p, "&Insert", new zMenu(menuInsert));
    f.bar->insertPopup(p + 1, "Forma&t", new zMenu(menuFormat));
    f.bar->insertPopup(p + 2, "Too&ls", new zMenu(menuTools));
    f.search->deleteItem(8307);
    f.search->deleteItem(8311);
    f.search->appendItem(8308, "Go to &Page...");
    for (int32_t id = 8508; id <= 8514; ++id) f.options->enable(id, true);
    f.programForm = 0;
}

void useProgramMenus(cMenuForms& f) {
    if (f.programForm) return;
    int32_t p = documentPopupsAt(f);
    for (int i = 0; i < 3 && p < f.bar->count(); ++i) f.bar->removePopup(p);
    for (int32_t id : {8209, 8210, 8211}) f.edit->deleteItem(id);
    f.edit->appendItem(8208, "Delete &Line\tCtrl+Y");
    f.edit->appendItem(8209, "Select &All\tCtrl+A");
    f.edit->appendItem(8210, "Clear &Draft");
    f.edit->appendSeparator();
    f.edit->appendItem(8212, "&Block\tCtrl+[");
    f.edit->appendItem(8213, "&Fold\tCtrl+F");
    f.search->deleteItem(8308);
    f.search->appendItem(8307, "Go to &Line...");
    f.search->appendItem(8311, "Go to E&xecution point");
    for (int32_t id = 8508; id <= 8514; ++id) f.options->enable(id, false);
    f.programForm = 1;
}
