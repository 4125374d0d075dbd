// The common dialogs: file open, file save as (also in a directory mode), and the colour
// chooser. On screen they are the toolkit's dialogs; in test mode the dialog script answers
// them and logs what they were asked.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/zGeometry.h"

class zWindow;

// One filter: its description ("Programs") and pattern ("*.cav", several joined by ';').
struct zFileFilter {
    std::string description;
    std::string pattern;
};

// The text the dialog lists for a filter: the description, with " (pattern)" added unless it
// already holds "(pattern)".
std::string fileFilterText(const zFileFilter& f);

// An initial name split for the dialog: "dir/*.cav" gives folder "dir" and pattern "*.cav"; a
// plain name gives its folder and file name. Names keep '/' (stored '\' become '/').
struct zInitialName {
    std::string folder;
    std::string file;
    std::string pattern;
};
zInitialName splitInitialName(const std::string& name);

struct zFileDialogRequest {
    enum kindType : int32_t { open, save, directory };
    kindType kind = open;
    zWindow* owner = nullptr;
    std::string title;
    std::string initialName;
    std::vector<zFileFilter> filters;
    int32_t filterIndex = 1;  // 1: the first pair
    // A save dialog asks before an existing file is chosen; false where the caller asks itself.
    bool confirmReplace = true;
    // The answer.
    std::string name;
    int32_t chosenIndex = 0;
};

class zFileForm {
public:
    bool completed() const { return completed_; }
    // The chosen path (bytes, '/'), empty after Cancel.
    const std::string& name() const { return request_.name; }
    // The filter that was selected when the user confirmed (1: the first pair).
    int32_t filterIndex() const { return request_.chosenIndex; }

protected:
    zFileForm(zFileDialogRequest::kindType kind, zWindow* owner, const std::string& title, const std::string& initialName,
              const std::vector<zFileFilter>& filters, int32_t index, bool confirmReplace = true);

private:
    zFileDialogRequest request_;
    bool completed_ = false;
};

class zFileOpenForm : public zFileForm {
public:
    zFileOpenForm(zWindow* owner, const std::string& title, const std::string& initialName,
                  const std::vector<zFileFilter>& filters, int32_t index = 1)
        : zFileForm(zFileDialogRequest::open, owner, title, initialName, filters, index) {}
};

class zFileSaveAsForm : public zFileForm {
public:
    // In directory mode the user chooses a folder; name() is a path inside it.
    zFileSaveAsForm(zWindow* owner, const std::string& title, const std::string& initialName,
                    const std::vector<zFileFilter>& filters, int32_t index = 1, bool directoryMode = false)
        : zFileForm(directoryMode ? zFileDialogRequest::directory : zFileDialogRequest::save, owner, title,
                    initialName, filters, index) {}
    // A caller that asks itself before replacing a file (once it has settled the name's extension).
    struct callerConfirmsReplace {};
    zFileSaveAsForm(callerConfirmsReplace, zWindow* owner, const std::string& title, const std::string& initialName,
                    const std::vector<zFileFilter>& filters, int32_t index)
        : zFileForm(zFileDialogRequest::save, owner, title, initialName, filters, index, false) {}
};

struct zColorDialogRequest {
    zWindow* owner = nullptr;
    zColor initial = 0;
    zColor answer = 0;
};

class zColorDialog {
public:
    zColorDialog(zWindow* owner, zColor initial);
    bool completed() const { return completed_; }
    zColor color() const { return request_.answer; }

private:
    zColorDialogRequest request_;
    bool completed_ = false;
};

// The toolkit's forms (the Qt side); false when cancelled or without a display toolkit.
bool runScreenFileDialog(zFileDialogRequest& request);
bool runScreenColorDialog(zColorDialogRequest& request);
