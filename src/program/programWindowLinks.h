// What a program window asks of the parts around it that other subsystems build: the maker of
// its Report and Draft panes, and the desktop option that sizes its panes. The application
// gives the real ones; tests give doubles.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class cProgramDocument;
class cPane;
class zSizer;
class zWindow;

// A Report or Draft pane with its program-file side.
struct cDocumentPane {
    cPane* pane = nullptr;
    cProgramDocument* document = nullptr;
};

class cDocumentMaker {
public:
    virtual ~cDocumentMaker() = default;
    // A document pane in the window's sizer; none when it cannot be made.
    virtual cDocumentPane makeDocument(zWindow* window, zSizer* sizer) = 0;
    virtual void destroyDocument(cDocumentPane& document) = 0;
    // The document takes the Draft's form (program output goes there).
    virtual void makeDraft(cDocumentPane& document) = 0;
    // The document takes the form of a stand-alone document file.
    virtual void makePlainDocument(cDocumentPane& document) = 0;
};

struct cProgramWindowLinks {
    cDocumentMaker* documents = nullptr;
    bool panesAutoSize = true;
    // Puts a program's full path on the recent-files menu.
    std::function<void(const std::string&)> addRecentFile;
};
