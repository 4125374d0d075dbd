// Dialog units, template checks and the table of registered templates.
#include "platform/dlg/zDialogTemplate.h"

#include <map>
#include <memory>
#include <set>

namespace {
// Rounding half up that also holds for negative units (floor, not truncation).
int32_t floorDiv(int64_t a, int64_t b) { return int32_t(a >= 0 ? a / b : -((-a + b - 1) / b)); }

std::map<int32_t, std::unique_ptr<zDialogTemplate>>& table() {
    // Built on first use, so templates can also be registered while other static objects are being
    // initialised.
    static std::map<int32_t, std::unique_ptr<zDialogTemplate>> t;
    return t;
}
}  // namespace

// Adding 2 before dividing by 4 adds the half: 3 units are 4.5 pixels and give 5. For -2 units,
// -10 / 4 must go down to -3; truncation would give -2.
int32_t dluToPixelsX(int32_t dlu) { return floorDiv(int64_t(dlu) * 6 + 2, 4); }
int32_t dluToPixelsY(int32_t dlu) { return floorDiv(int64_t(dlu) * 13 + 4, 8); }

zRect dluToPixels(const zDlgRect& r) {
    // The far edges are converted, not the extents: x 1 with width 1 gives edges 2 and 3, one
    // pixel wide, though one unit converted alone gives 2.
    return {dluToPixelsX(r.x), dluToPixelsY(r.y), dluToPixelsX(int32_t(r.x) + r.cx), dluToPixelsY(int32_t(r.y) + r.cy)};
}

const zControlTemplate* zDialogTemplate::control(int32_t controlId) const {
    for (const zControlTemplate& c : controls)
        if (c.id == controlId) return &c;
    return nullptr;
}

// badControl is written only when a control is at fault; a bad dialog id or dialog rectangle
// leaves it as it was.
zTemplateStatus checkDialogTemplate(const zDialogTemplate& t, int32_t* badControl) {
    if (t.id <= 0) return templateBadId;
    if (t.rect.cx < 0 || t.rect.cy < 0) return templateBadRect;
    std::set<int32_t> seen;
    for (const zControlTemplate& c : t.controls) {
        if (c.rect.cx < 0 || c.rect.cy < 0) {
            if (badControl) *badControl = c.id;
            return templateBadRect;
        }
        // The -1 test comes first, so labels never enter the set and any number of them may share
        // that id.
        if (c.id != -1 && !seen.insert(c.id).second) {
            if (badControl) *badControl = c.id;
            return templateDuplicateControl;
        }
    }
    return templateOk;
}

zTemplateStatus zDialogTemplates::add(const zDialogTemplate& t, int32_t* badControl) {
    zTemplateStatus s = checkDialogTemplate(t, badControl);
    if (s != templateOk) return s;
    // An entry already registered is never replaced; it has to be removed before its id can be
    // added again.
    if (table().count(t.id)) return templateDuplicateDialog;
    table().emplace(t.id, std::make_unique<zDialogTemplate>(t));
    return templateOk;
}

// The pointer leads into the table's own copy and is dangling once remove() is called for this id.
const zDialogTemplate* zDialogTemplates::find(int32_t id) {
    auto it = table().find(id);
    return it == table().end() ? nullptr : it->second.get();
}

bool zDialogTemplates::remove(int32_t id) { return table().erase(id) > 0; }
