// The table viewer: its columns (references, values, binding, kept copies), construction
// from the table statement, and the small object operations.
#include "viewers/cTable.h"

#include <new>
#include <utility>

#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "graph/graphRecords.h"
#include "platform/heap.h"
#include "platform/gdi/zDisplay.h"
#include "values/typeCodes.h"
#include "viewers/viewerRtf.h"

// Of the three makers only the last passes 1 and so runs reset(). The other two leave the table as
// its constructors make it, without columns being allocated.
cObjectKind tableViewerKind() {
    return {objectTypeTable, [](cDocInfo* owner) -> cObject* { return new cTable(owner, 0); },
            []() -> cObject* { return new cTable(); }, nullptr,
            [](cDocInfo* owner) -> cObject* { return new cTable(owner, 1); }};
}

// ---- columns ----

void* cTableCol::operator new[](size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cTableCol::operator delete[](void* block) noexcept { globalFree(block); }

// The frozen flag decides ownership: a frozen column owns the copy in var, while a live one only
// points at a variable held elsewhere and must not delete it.
cTableCol::~cTableCol() {
    if (isFrozen()) delete var;
}

// Splits a reference into a variable name and an element index. When a colon follows the first
// point, that point belongs to the part before the colon, so the next point after the colon is
// used: "lib.f:x.12" gives "lib.f:x" and 12, "x.2" gives "x" and 2. Without such a point the whole
// text is the name and the index is 0.
void cTableCol::setReference(const cString& text) {
    reference = text;
    const std::string& s = text.str();
    size_t point = s.find('.');
    if (point != std::string::npos) {
        const size_t colon = s.find(':', point);
        if (colon != std::string::npos) point = s.find('.', colon + 1);
    }
    index = 0;
    if (point == std::string::npos) {
        varName = text;
        return;
    }
    varName = text.subString(0, point);
    // Any number of digits: the index saturates instead of wrapping.
    uint64_t n = 0;
    for (size_t i = point + 1; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        n = n * 10 + uint64_t(s[i] - '0');
        // Clamping after each digit also keeps the next multiplication by ten well inside 64 bits.
        if (n > UINT32_MAX) n = UINT32_MAX;
    }
    index = uint32_t(n);
}

bool cTableCol::hasData() const {
    return var && var->data && var->data->hasStorage() && var->type >= typeString && var->type <= typeComplex &&
           var->rank >= 0 && var->rank <= 2;
}

// For rank 2 the index is 1-based and picks one element of the first dimension: with dimensions 3
// and 50, index 2 gives 50 values, while 0 or 4 gives none.
uint32_t cTableCol::valueCount() const {
    if (!hasData()) return 0;
    if (var->rank == 0) return 1;
    if (!var->dims) return 0;
    if (var->rank == 1) return var->dims[0];
    return index >= 1 && index <= var->dims[0] ? var->dims[1] : 0;
}

const cData* cTableCol::values() const {
    if (!hasData()) return nullptr;
    if (var->rank < 2) return var->data;
    // A non-zero count proves that the index is at least 1 and within the first dimension, so the
    // subtraction cannot wrap.
    return valueCount() ? var->data->elementValue(index - 1) : nullptr;
}

// A frozen column keeps its copy in var, so the variable found goes to liveVar instead. A failed
// lookup stores null, which clears the earlier pointer.
void cTableCol::bind(cExModule* module) {
    cVar* found = module && varName.length() ? module->findVariable(varName.data(), false) : nullptr;
    (isFrozen() ? liveVar : var) = found;
}

// A null variable name matches whatever the column refers to.
int32_t cTableCol::refersTo(const char* function, const char* variable) const {
    return !variable || cGraphTrace::nameRefersTo(varName, function, variable);
}

void cTableCol::setFrozen(int32_t on) {
    // Leaves early when the state already fits, so a frozen column is not copied a second time.
    if ((on != 0) == isFrozen()) return;
    // A failed copy leaves the column live.
    if (on) {
        if (takeFrozenCopy(var, liveVar, hasData())) flags |= columnFrozen;
    } else {
        flags &= uint8_t(~columnFrozen);
        dropFrozenCopy(var, liveVar);
    }
}

void cTableCol::swapVariables() {
    if (liveVar) std::swap(var, liveVar);
    flags ^= columnFrozen;
}

// The variable pointers are copied as they stand, without duplicating any values, so both columns
// refer to the same variables.
void cTableCol::copyFrom(const cTableCol& other) {
    flags = other.flags;
    reference = other.reference;
    varName = other.varName;
    index = other.index;
    var = other.var;
    liveVar = other.liveVar;
    takeSettings(other);
}

void cTableCol::takeSettings(const cTableCol& other) {
    title = other.title;
    format = other.format;
    width = other.width;
    precision = other.precision;
    padding = other.padding;
}

// ---- table ----

cTable::cTable(cDocInfo* owner, int32_t setUp) : owner_(owner) {
    if (setUp) reset();
}

cTable::cTable() = default;

cTable::~cTable() { dropColumns(); }

// A borrowed array is only forgotten. An owned one is deleted, and the column destructors free the
// frozen copies with it.
void cTable::dropColumns() {
    if (!borrowed_) delete[] columns_;
    columns_ = nullptr;
    columnCount_ = 0;
    borrowed_ = false;
}

// The new array is made before the old one is dropped, so a failed allocation returns false with
// the present columns intact. A count above tableMaxColumns is cut down, so callers must go by
// columnCount_ afterwards.
bool cTable::allocateColumns(int32_t count) {
    if (count <= 0) {
        dropColumns();
        return true;
    }
    if (count > tableMaxColumns) count = tableMaxColumns;
    cTableCol* fresh = new cTableCol[size_t(count)];
    // The class's operator new[] is noexcept, so running out of memory yields null here instead of
    // an exception.
    if (!fresh) return false;
    dropColumns();
    columns_ = fresh;
    columnCount_ = int8_t(count);
    return true;
}

// The caller keeps ownership, and the array must stay alive until releaseBorrowed() or
// dropColumns() lets go of it.
void cTable::borrowColumns(cTableCol* columns, int32_t count) {
    dropColumns();
    columns_ = columns;
    columnCount_ = int8_t(count);
    borrowed_ = true;
}

// Unlike dropColumns(), this leaves a table that owns its columns untouched.
void cTable::releaseBorrowed() {
    if (borrowed_) {
        columns_ = nullptr;
        columnCount_ = 0;
        borrowed_ = false;
    }
}

void cTable::reset() {
    setWidthFixed(1);
    setHeightFixed(1);
    dropColumns();
    rowCount = 10;
    border = tableBorderNone;
    backgroundColor = 1;
    fontIndex = 0;
    fontSize = 10;
    style = tableVerticalLines;
    charWidth = rowHeight = 0;
    measurePrinter.clear();
    measureDpiX = measureDpiY = measureScaleX = measureScaleY = 0;
    printWidth = printHeight = screenWidth = screenHeight = 0;
}

cTable* cTable::cTableFromVariables(cDocInfo* owner, cVar* const* values, cVar* const* titles, int32_t count) {
    cTable* t = new cTable(owner, 1);
    if (!t) return nullptr;
    t->setColumnsFromVariables(values, titles, count);
    // Until here the columns point at the caller's variables. Freezing has to follow the column
    // set-up, since it works on the columns present and copies what their var points to.
    t->setFrozen(1);
    t->style |= tableFreezeData;
    return t;
}

void cTable::setColumnsFromVariables(cVar* const* values, cVar* const* titles, int32_t count) {
    dropColumns();
    if (count <= 0 || !allocateColumns(count)) return;
    uint32_t most = 0;
    // Runs to columnCount_ and not to count, because the allocation may have cut the number down.
    for (int32_t i = 0; i < columnCount_; ++i) {
        cTableCol& c = columns_[i];
        c.var = values ? values[i] : nullptr;
        if (c.var && c.var->messageName()) c.reference = c.varName = cString(c.var->messageName());
        const cVar* tv = titles ? titles[i] : nullptr;
        if (tv && tv->data && tv->data->hasStorage()) {
            const cString& s = tv->data->stringValue();
            // A stored text holds at most 65,535 bytes.
            c.title = s.length() > 65535 ? s.subString(0, 65535) : s;
        }
        // A missing or empty title falls back to the variable's name.
        if (c.title.length() == 0) c.title = c.varName;
        if (c.valueCount() > most) most = c.valueCount();
    }
    // The longest column sets the row count: columns of 5 and 12 values give 12 rows if
    // tableMaxRows allows. The limit is applied before the value is narrowed to 16 bits.
    rowCount = int16_t(most > uint32_t(tableMaxRows) ? tableMaxRows : most);
}

void cTable::setFrozen(int32_t on) {
    for (int32_t i = 0; i < columnCount_; ++i) columns_[i].setFrozen(on);
}

void cTable::swapColumnVariables() {
    for (int32_t i = 0; i < columnCount_; ++i) columns_[i].swapVariables();
}

// One changed variable is enough to request a refresh. The marks themselves stay set until
// clearVariableMarks() removes them.
void cTable::checkRefresh() {
    if (isFrozen()) return;
    for (int32_t i = 0; i < columnCount_; ++i)
        if (columns_[i].var && (columns_[i].var->flags & varChangedView)) {
            setFlag(objectNeedsRefresh, 1);
            return;
        }
}

void cTable::clearVariableMarks() {
    for (int32_t i = 0; i < columnCount_; ++i)
        if (columns_[i].var) columns_[i].var->flags &= uint8_t(~varChangedView);
}

void cTable::bindVariables(cExModule* module) {
    for (int32_t i = 0; i < columnCount_; ++i) columns_[i].bind(module);
}

// A table without columns refers to nothing, even when the variable name is null.
int32_t cTable::refersTo(const char* function, const char* variable) {
    for (int32_t i = 0; i < columnCount_; ++i)
        if (columns_[i].refersTo(function, variable)) return 1;
    return 0;
}

// Any display that is not a window gets the printer size.
int32_t cTable::pixelWidth(const zDisplay& display) {
    return display.kind() == zDisplay::kindWindow ? screenWidth : printWidth;
}
int32_t cTable::pixelHeight(const zDisplay& display) {
    return display.kind() == zDisplay::kindWindow ? screenHeight : printHeight;
}

void cTable::markUsedFontsAndColors() {
    if (!owner_) return;
    markFontUsed(owner_->fonts, fontIndex);
    markColorUsed(owner_->colors, backgroundColor);
    // The titles and values are drawn in it: it must survive a clean-up of the table.
    markColorUsed(owner_->colors, textColor);
}

void cTable::remapFonts(const cFontTable& fromTable, const cFontTable& toTable) {
    remapFontIndex(fontIndex, fromTable, toTable);
}

void cTable::remapColors(const cColorTable& fromTable, const cColorTable& toTable) {
    remapColorIndex(backgroundColor, fromTable, toTable);
    // A text colour of 0 or below is kept as it is and not mapped between the tables.
    if (textColor > 0) remapColorIndex(textColor, fromTable, toTable);
}
