// File and colour dialogs: filter texts, initial names, and the choice between an installed
// dialog script and the toolkit's forms.
#include "platform/dlg/zCommonDialogs.h"

#include <algorithm>

#include "platform/dlg/zDialogRunner.h"

std::string fileFilterText(const zFileFilter& f) {
    // With pattern "*.cav", "Programs" becomes "Programs (*.cav)", while "Programs (*.cav)" comes
    // back unchanged.
    if (f.description.find("(" + f.pattern + ")") != std::string::npos) return f.description;
    return f.description + " (" + f.pattern + ")";
}

zInitialName splitInitialName(const std::string& name) {
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    zInitialName r;
    const size_t slash = n.rfind('/');
    // A slash at position 0 is kept, so "/a.cav" gives folder "/" and not the empty folder that a
    // plain name gives.
    r.folder = slash == std::string::npos ? std::string() : n.substr(0, slash == 0 ? 1 : slash);
    std::string last = slash == std::string::npos ? n : n.substr(slash + 1);
    // Only the last part is searched for wildcards; a name ending in a slash leaves both file and
    // pattern empty.
    if (last.find_first_of("*?") != std::string::npos) r.pattern = last;
    else r.file = last;
    return r;
}

zFileForm::zFileForm(zFileDialogRequest::kindType kind, zWindow* owner, const std::string& title,
                     const std::string& initialName, const std::vector<zFileFilter>& filters, int32_t index,
                     bool confirmReplace) {
    request_.kind = kind;
    request_.confirmReplace = confirmReplace;
    request_.owner = owner;
    request_.title = title;
    request_.initialName = initialName;
    request_.filters = filters;
    request_.filterIndex = index;
    // Either way the dialog has run to its end inside this constructor, and its answer is written
    // into request_ by reference.
    if (zDialogScriptHook* hook = dialogScriptHook()) completed_ = hook->fileDialog(request_);
    else completed_ = runScreenFileDialog(request_);
    // Part of the answer may have been filled in before the cancel; index 0 matches no filter, as
    // they count from 1.
    if (!completed_) {
        request_.name.clear();
        request_.chosenIndex = 0;
    }
}

zColorDialog::zColorDialog(zWindow* owner, zColor initial) {
    request_.owner = owner;
    request_.initial = initial;
    // Set beforehand, so a confirmed dialog that leaves the answer alone still yields the initial
    // colour.
    request_.answer = initial;
    if (zDialogScriptHook* hook = dialogScriptHook()) completed_ = hook->colorDialog(request_);
    else completed_ = runScreenColorDialog(request_);
    if (!completed_) request_.answer = initial;
}
