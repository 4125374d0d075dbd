// What the editor window and the message pane ask of the program window around them, and the
// application's shared bars, menu and print manager they keep up to date. The program window
// implements the first; the shell registers the second once; tests give doubles.
#pragma once

class cPane;
class cPrintManager;
class cProgStatusBar;
class cToolBar;
class zMenu;

// The program window as its panes see it.
class cProgramPanes {
public:
    virtual ~cProgramPanes() = default;
    // The pane now has the focus: the window makes it its focused pane.
    virtual void onPaneFocused(cPane* pane) = 0;
    // The window and its MDI entry show the title again (the modified mark may have changed).
    virtual void updateTitles() = 0;
};

// The application's shared objects; any of them may be missing (then nothing is shown there).
struct cEditorShell {
    cToolBar* programBar = nullptr;
    cProgStatusBar* statusBar = nullptr;
    zMenu* menu = nullptr;
    cPrintManager* printManager = nullptr;
    cToolBar* formatBar = nullptr;  // the documents' format bar, switched off by the program's dialogs
};
