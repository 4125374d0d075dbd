// Insert Picture: a bitmap or placeable metafile file chosen in the file-open dialog, loaded,
// fitted to the page and embedded in the document or linked to its file.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dlg/zCommonDialogs.h"
#include "platform/outsideFile.h"
#include "platform/paths.h"
#include "platform/wmf/zMetafile.h"
#include "util/cFileName.h"
#include "util/messages.h"
#include "viewers/cPicture.h"

namespace {
constexpr char caption[] = "Insert Picture";

bool canOpen(const std::string& path) { return canReadOutsideFile(findExistingPath(nativePath(path))); }
}  // namespace

// A picture comes back even when the dialog is cancelled or nothing loads, and a kind of
// pictureNone then tells the caller that there is nothing to insert. This relies on a new picture
// starting with that kind, since it is set here only after a load succeeds.
cPicture* cPicture::cPictureFromFile(zWindow* editor, cDocInfo* owner) {
    auto* p = new cPicture(owner);
    if (!p) return nullptr;
    cPictureInsertMemory& memory = pictureInsertMemory();
    const bool metafileFirst = memory.kind == pictureMetafile;
    const std::vector<zFileFilter> filters = {
        {"Bitmap    (*.bmp)", "*.bmp"}, {"Metafile  (*.wmf)", "*.wmf"}, {"All Files (*.*)", "*.*"}};
    // The pattern is joined straight onto the folder, so the remembered folder must keep its
    // trailing separator.
    const cString initial = memory.folder + (metafileFirst ? "*.wmf" : "*.bmp");
    zFileOpenForm form(editor, caption, initial.str(), filters, metafileFirst ? 2 : 1);
    if (!form.completed() || form.name().empty()) return p;

    const std::string& path = form.name();
    if (!canOpen(path)) {
        showWarning("Cannot open file", caption, editor);
    } else {
        p->fileName_ = cString(path);
        double w = 0, h = 0;
        // The content decides the type, not the extension or the chosen filter: a bitmap is tried
        // first, then a placeable metafile.
        if (p->loadBitmapFile(path.c_str())) {
            p->kind_ = pictureBitmap;
            p->naturalSize(w, h);
        } else if (p->loadPlaceableMetafile(path.c_str())) {
            p->kind_ = pictureMetafile;
            // The extents are hundredths of a millimetre, so 5000 gives 50 mm.
            w = p->metafileRecord()->xExt * 0.01;
            h = p->metafileRecord()->yExt * 0.01;
        } else {
            showWarning("Unreconized file format", caption, editor);
        }
        if (p->kind_ != pictureNone) {
            p->cObject::setWidth(w);
            p->cObject::setHeight(h);
            p->fitToPage();
            const std::string question = "Do you want to embed the picture\n" + path +
                                         "\nin the document?   \n\nYes = Insert the picture itself.   \n"
                                         "No  = Insert a link to the picture file.";
            const int32_t answer = askYesNoCancel(question.c_str(), caption, editor);
            // An empty file name marks an embedded picture, while No keeps the path as the link.
            // Cancel turns the loaded picture back into none.
            if (answer == idYes) p->fileName_.clear();
            else if (answer != idNo) p->kind_ = pictureNone;
        }
    }
    const cFileName chosen("", path.c_str());
    // The folder is remembered even if the file could not be opened or the question was cancelled;
    // the kind only after a success.
    memory.folder = chosen.drive() + chosen.directory();
    if (p->kind_ != pictureNone) memory.kind = p->kind_;
    return p;
}

cObject* insertedPictureFromFile(zWindow* editor, cDocInfo* owner, int32_t& loaded) {
    cPicture* p = cPicture::cPictureFromFile(editor, owner);
    loaded = p && p->kind() != pictureNone;
    return p;
}
