// The shell-wide lists that editors, documents, bars and dialogs share: the installed font
// faces filled from the displays (the list itself is util's, for the documents), the point
// sizes, the paragraph style names, and the insert/overwrite mode.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "util/installedFontList.h"

class zDisplay;
class zListControl;
struct zFontFaceInfo;

// The faces a display offers, in the order it lists them; none for a display without a
// resolution (a printer display with no printer behind it).
std::vector<zFontFaceInfo> displayFontFaces(const zDisplay& display);

// Fills the shared list from the screen's faces and then the printer's (printer null: none).
void buildFontList(const zDisplay& screen, const zDisplay* printer);

// What the font list asks of the print manager's printer display: the position in the list of
// the face its font cache holds, which has to follow the face when the list is rebuilt.
class cPrinterFontState {
public:
    virtual ~cPrinterFontState() = default;
    // The printer display, or null while no printer is ready.
    virtual const zDisplay* printerDisplay() const = 0;
    // Negative: no face is held.
    virtual int32_t fontPosition() const = 0;
    virtual void setFontPosition(int32_t position) = 0;
};

// Whoever shows the list (the document format bar's font box) and refills after a rebuild.
class cFontListUser {
public:
    virtual ~cFontListUser() = default;
    virtual void fontListRebuilt() = 0;
};

// After the installed fonts changed: builds the list again, lets the user refill, and points
// the printer's font position at the face it held (the first entry beginning with its name,
// ignoring case). Either interface may be null.
void rebuildFontList(const zDisplay& screen, cPrinterFontState* printer, cFontListUser* user);

// The point sizes "4" to "127": entry i is i + 4 points.
constexpr int32_t sizeListCount = 124;
const std::vector<std::string>& sizeList();
// entry + 4 for entries 0 to 123, else 0.
int32_t sizeIndexToPoints(int32_t entry);
// size - 4, unchecked: a negative answer means no entry.
inline int32_t pointSizeToIndex(int32_t size) { return size - 4; }

// A dialog's list or combo box filled with every face of the shared font list, or every size.
void fillWithFontList(zListControl& box);
void fillWithSizeList(zListControl& box);

class zComboBoxFull;
// The user leaves a font or size box with typed text: the first entry that begins with it
// (ignoring case) is chosen, or the box shows its bound entry again. An empty box stays empty.
// True when the entry changed; `bound` is then the new one.
bool takeTypedEntry(zComboBoxFull& box, int32_t& bound);

// "Normal", "MainTitle", "SubTitle", "Caption", "User1" to "User4".
constexpr int32_t styleNameCount = 8;
const std::vector<std::string>& styleNames();

// The insert mode every new editor pane starts in: 1 insert, 0 overwrite.
class cInsertModeView {
public:
    virtual ~cInsertModeView() = default;
    virtual void setInsertMode(int32_t mode) = 0;
};
int32_t globalInsertMode();
// Stores the mode and shows it in the status bar when one is attached.
void setGlobalInsertMode(int32_t mode);
void attachInsertModeView(cInsertModeView* view);
