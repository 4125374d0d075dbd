// The shared font, size and style lists and the insert mode.
#include "shell/sharedLists.h"

#include "platform/dlg/zComboBox.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"

namespace {
int32_t insertMode = 1;
cInsertModeView* insertModeView = nullptr;
}  // namespace

std::vector<zFontFaceInfo> displayFontFaces(const zDisplay& display) {
    // Every display with a resolution renders the catalogue's faces: screen and printer alike.
    if (display.getDeviceCaps(zGdi::logPixelsY) <= 0) return {};
    return zFontCatalogue::current().faces();
}

namespace {
std::vector<std::string> faceNames(const zDisplay* display) {
    std::vector<std::string> names;
    // A null display gives an empty list, so a missing printer needs no separate case in
    // buildFontList.
    if (display)
        for (const zFontFaceInfo& f : displayFontFaces(*display)) names.push_back(f.name);
    return names;
}
}  // namespace

void buildFontList(const zDisplay& screen, const zDisplay* printer) {
    installedFontList().build(faceNames(&screen), faceNames(printer));
}

void rebuildFontList(const zDisplay& screen, cPrinterFontState* printer, cFontListUser* user) {
    std::string held;
    bool holds = false;
    if (printer && printer->printerDisplay() && printer->fontPosition() >= 0) {
        // The position is only valid for the old list, so the face's name is taken before the
        // rebuild and looked up again after it.
        held = installedFontList().name(printer->fontPosition());
        holds = true;
    }
    buildFontList(screen, printer ? printer->printerDisplay() : nullptr);
    if (user) user->fontListRebuilt();
    if (holds) printer->setFontPosition(installedFontList().findPrefix(held));
}

const std::vector<std::string>& sizeList() {
    static const std::vector<std::string> sizes = [] {
        std::vector<std::string> s;
        // Entry 0 is "4" and entry 123 is "127", matching sizeIndexToPoints.
        for (int32_t i = 0; i < sizeListCount; ++i) s.push_back(std::to_string(i + 4));
        return s;
    }();
    return sizes;
}

int32_t sizeIndexToPoints(int32_t entry) { return entry >= 0 && entry + 4 < 128 ? entry + 4 : 0; }

void fillWithFontList(zListControl& box) {
    const cInstalledFontList& fonts = installedFontList();
    // Redraw stays off while the entries go in, so the box does not repaint for each one.
    box.setRedraw(false);
    for (int32_t i = 0; i < fonts.count(); ++i) box.add(cString(fonts.name(i)));
    box.setRedraw(true);
}

bool takeTypedEntry(zComboBoxFull& box, int32_t& bound) {
    const std::string typed = box.text();
    if (typed.find_first_not_of(" \t") == std::string::npos) return false;
    // Text equal to the selected entry is left alone, or the prefix search could jump to an
    // earlier entry that begins the same.
    if (box.selection() >= 0 && typed == box.itemText(box.selection()).str()) return false;
    // In a size box bound to entry 8, "12", typing "1" selects "10", so bound becomes 6; text that
    // begins no entry brings back the bound one and reports no change.
    if (box.selectPrefix(typed) < 0) box.select(bound);
    if (box.selection() == bound) return false;
    bound = box.selection();
    return true;
}

void fillWithSizeList(zListControl& box) {
    box.setRedraw(false);
    for (const std::string& s : sizeList()) box.add(cString(s));
    box.setRedraw(true);
}

const std::vector<std::string>& styleNames() {
    static const std::vector<std::string> names = {"Normal", "MainTitle", "SubTitle", "Caption",
                                                   "User1",  "User2",     "User3",    "User4"};
    return names;
}

int32_t globalInsertMode() { return insertMode; }

void setGlobalInsertMode(int32_t mode) {
    insertMode = mode;
    if (insertModeView) insertModeView->setInsertMode(mode);
}

// The view is not owned: attach null before it is destroyed, or the next setGlobalInsertMode calls
// a dead object. Attaching does not show the current mode.
void attachInsertModeView(cInsertModeView* view) { insertModeView = view; }
