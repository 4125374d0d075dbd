// The template table.
#include "equation/cEqTemplates.h"

#include "equation/eqTemplateKit.h"

namespace {
// Describes the templates by id and routes their layout and drawing. One table holds the box
// counts, main box and size flags, the other the layout and draw functions; both are indexed
// directly by id, so their rows must stay in the same order. A caller lays a group out first and
// draws it afterwards from the placed boxes. Lookups with a bad id fall back to entry 0, while
// layout and draw simply do nothing.
constexpr cEqTemplates::entry table[cEqTemplates::count] = {
    {0, 0, {0}},     {-1, 0, {0}},    {1, 0, {0}},     {2, 0, {0, 0}},  {2, 0, {0, 0}},  {2, 0, {1, 1}},
    {2, 1, {1, 0}},  {1, 0, {0}},     {1, 0, {1}},     {2, 0, {1, 1}},  {2, 0, {0, 1}},  {2, 1, {1, 0}},
    {3, 1, {1, 0, 1}}, {1, 0, {0}},   {2, 0, {0, 1}},  {2, 0, {0, 1}},  {3, 1, {1, 0, 1}}, {3, 1, {1, 0, 1}},
    {1, 0, {0}},     {2, 0, {0, 1}},  {2, 0, {0, 1}},  {3, 1, {1, 0, 1}}, {3, 1, {1, 0, 1}}, {1, 0, {0}},
    {2, 0, {0, 1}},  {2, 0, {0, 1}},  {1, 0, {1}},     {1, 0, {1}},     {1, 0, {0}},     {-2, 0, {0}},
    {-2, 0, {1}}};
constexpr int fraction = 4, smallFraction = 5, braKet = 3, sqrt = 6, sqrt2 = 7, array = 29, smallArray = 30;
}  // namespace

const cEqTemplates::entry& cEqTemplates::at(int id) { return table[id >= 0 && id < count ? id : 0]; }

// sizeFlags points into the static table and stays usable. For id 12 the answer is three boxes,
// main box 1 and flags 1, 0, 1, so the boxes around the main one are set smaller. boxCount may be
// negative, so it can't serve as a loop bound unchecked.
void cEqTemplates::info(int id, int& boxCount, int& mainBox, const uint8_t*& sizeFlags) {
    const entry& e = at(id);
    boxCount = e.boxes;
    mainBox = e.mainBox;
    sizeFlags = e.sizeFlags;
}

// For the two fractions the parameter decides, and 2 or 3 qualifies; the other listed ids qualify
// with whatever parameter they carry.
bool cEqTemplates::entersLastBox(int id, int8_t parameter) {
    if (id < 0 || id >= count) return false;
    if (id == fraction || id == smallFraction) return parameter == 2 || parameter == 3;
    return id == braKet || id == sqrt || id == sqrt2 || id == array || id == smallArray;
}

// This overlaps with entersLastBox for fractions: parameter 1 is vertical only, 2 is both, and 3
// only enters the last box.
bool cEqTemplates::movesVertically(int id, int8_t parameter) {
    if (id < 0 || id >= count) return false;
    if (id == fraction || id == smallFraction) return parameter == 1 || parameter == 2;
    return id != braKet;
}

namespace {
// One pair can serve several ids, as the big operators do for 13 to 25, which is why the id and
// parameter are passed along with each call.
struct family {
    eqTem::layoutFn layout;
    eqTem::drawFn draw;
};
// Per id; template 0 lays out and draws nothing.
const family families[cEqTemplates::count] = {
    {nullptr, nullptr},
    {eqTem::rowsLayout, eqTem::boxesDraw},
    {eqTem::fenceLayout, eqTem::fenceDraw},
    {eqTem::braKetLayout, eqTem::braKetDraw},
    {eqTem::fractionLayout, eqTem::fractionDraw},
    {eqTem::fractionLayout, eqTem::fractionDraw},
    {eqTem::radicalLayout, eqTem::radicalDraw},
    {eqTem::radicalLayout, eqTem::radicalDraw},
    {eqTem::scriptLayout, eqTem::boxesDraw},
    {eqTem::scriptLayout, eqTem::boxesDraw},
    {eqTem::scriptLayout, eqTem::boxesDraw},
    {eqTem::scriptLayout, eqTem::boxesDraw},
    {eqTem::scriptLayout, eqTem::boxesDraw},
    {eqTem::bigOpLayout, eqTem::bigOpDraw}, {eqTem::bigOpLayout, eqTem::bigOpDraw},
    {eqTem::bigOpLayout, eqTem::bigOpDraw}, {eqTem::bigOpLayout, eqTem::bigOpDraw},
    {eqTem::bigOpLayout, eqTem::bigOpDraw}, {eqTem::bigOpLayout, eqTem::bigOpDraw},
    {eqTem::bigOpLayout, eqTem::bigOpDraw}, {eqTem::bigOpLayout, eqTem::bigOpDraw},
    {eqTem::bigOpLayout, eqTem::bigOpDraw}, {eqTem::bigOpLayout, eqTem::bigOpDraw},
    {eqTem::bigOpLayout, eqTem::bigOpDraw}, {eqTem::bigOpLayout, eqTem::bigOpDraw},
    {eqTem::bigOpLayout, eqTem::bigOpDraw},
    {eqTem::arrowLayout, eqTem::arrowDraw},
    {eqTem::arrowLayout, eqTem::arrowDraw},
    {eqTem::linesLayout, eqTem::linesDraw},
    {eqTem::arrayLayout, eqTem::arrayDraw},
    {eqTem::arrayLayout, eqTem::arrayDraw}};
}  // namespace

// Template 0 has no function, so its box comes back as the caller left it.
void cEqTemplates::layout(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& box) {
    if (id < 0 || id >= count || !g || !families[id].layout) return;
    families[id].layout(id, parameter, g, w, level, box);
}

void cEqTemplates::draw(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, int baseline) {
    if (id < 0 || id >= count || !g || !families[id].draw) return;
    families[id].draw(id, parameter, g, w, level, baseline);
}
