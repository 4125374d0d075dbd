// Editing a table through the Table dialog: the differences applied at once, with undo and
// redo records that hold only the changed parts; and applying such a record.
#include <new>

#include "interp/cExModule.h"
#include "platform/byteOrder.h"
#include "util/cTape.h"
#include "util/messages.h"
#include "viewers/cTable.h"
#include "viewers/cTableEditDlg.h"

namespace {
// Bits of the mask byte that opens an edit record. The parts follow it in ascending bit order, and
// loadFromBuffer reads them back in that same order, since nothing else in the record marks where
// a part begins. Mask 0x05, for example, means column records followed by the row count. A new
// part needs a bit here and a matching place in both methods.
enum : uint8_t {
    partColumns = 0x01, partFirstRow = 0x02, partRows = 0x04, partFont = 0x08, partBorder = 0x10, partStyle = 0x20
};
// The freeze bit belongs to this set, so ticking or clearing Freeze Data alone already puts the
// style part into the record. Style bits outside the set are not taken over from the dialog.
constexpr uint8_t styleBits = tableFreezeData | tableVerticalLines | tableHorizontalLines | tableShadow;

// The count goes first because loadFromBuffer needs it to know how many records to step through
// before the next part.
void writeColumns(cTape& t, const cTableCol* columns, int32_t count) {
    putI16(t, int16_t(count));
    for (int32_t i = 0; i < count; ++i) columns[i].write(t);
}

// A column taken over from the dialog: its texts and formats; a new reference makes it live
// on the program's variable of that name (it never takes the dialog's pointers).
void takeColumn(cTableCol& c, const cTableCol& from, cExModule* module) {
    // References are compared by their text. When they match, the binding and the kept copy stay
    // as they are and just the settings are taken. When they differ, the column is unfrozen before
    // it is bound anew, because a frozen column holds its own copy in var instead of the program's
    // variable.
    if (c.reference.str() != from.reference.str()) {
        c.setFrozen(0);
        c.setReference(from.reference);
        c.bind(module);
    }
    c.takeSettings(from);
}

}  // namespace

// Returns 0 on Cancel, on a refused question or when no array can be had, before this method has
// written a record or changed a field. Otherwise each differing part is written to oldState,
// applied from the dialog's scratch table and written to newState. When nothing differs the result
// is still 1, but both tapes stay empty.
int32_t cTable::edit(zWindow* window, cTape& oldState, cTape& newState, cExModule* module, int32_t standAlone) {
    cTableEditDlg dialog(window, *this, module, standAlone);
    if (!dialog.endedWithOk()) return 0;
    cTable& s = *dialog.scratch();
    const bool freezeChanged = (s.style & tableFreezeData) != (style & tableFreezeData);
    const bool keptBefore = !freezeChanged && isFrozen();
    const int32_t newCount = s.columnCount();
    // A changed count also counts as changed references, so adding or removing a column of a
    // frozen table leads to the question below.
    bool columnsDiffer = newCount != columnCount_, referencesDiffer = columnsDiffer;
    for (int32_t i = 0; i < newCount && i < columnCount_; ++i) {
        const cTableCol &a = columns_[i], &b = s.columns()[i];
        if (a.reference.str() != b.reference.str()) referencesDiffer = columnsDiffer = true;
        if (a.title.str() != b.title.str() || a.format != b.format || a.width != b.width ||
            a.precision != b.precision || a.padding != b.padding)
            columnsDiffer = true;
    }
    uint8_t mask = 0;
    if (columnsDiffer) mask |= partColumns;
    if (s.firstRow != firstRow) mask |= partFirstRow;
    if (s.rowCount != rowCount) mask |= partRows;
    if (s.fontStyle != fontStyle || s.fontIndex != fontIndex || s.fontSize != fontSize || s.textColor != textColor)
        mask |= partFont;
    if (s.border != border || s.backgroundColor != backgroundColor) mask |= partBorder;
    if ((s.style & styleBits) != (style & styleBits)) mask |= partStyle;

    // The question is put only when the table was frozen, is to stay frozen and shows other
    // variables than before. If the Freeze Data box itself was changed, the user has already
    // decided about the kept data.
    const bool asked = keptBefore && referencesDiffer;
    if (asked && askOkCancel("Data was modified while in Freeze Data mode!\nWill refresh and freeze again.",
                             "Table") != idOk)
        return 0;
    // A new array is had before anything changes: without it the edit does not apply.
    cTableCol* fresh = nullptr;
    if ((mask & partColumns) && newCount != columnCount_ && newCount > 0) {
        fresh = new cTableCol[size_t(newCount)];
        if (!fresh) return 0;
    }
    const uint8_t styleBefore = style;
    // The old freeze is lifted here because the freeze further down is applied only to a table
    // that is not frozen. Without this step the new references would not get fresh copies.
    if (asked) {
        setFrozen(0);
        style &= uint8_t(~tableFreezeData);
    } else if (freezeChanged && isFrozen()) {
        setFrozen(0);
    }

    if (mask || asked) {
        putU8(oldState, mask);
        putU8(newState, mask);
    }
    if (mask & partColumns) {
        writeColumns(oldState, columns_, columnCount_);
        if (newCount != columnCount_) {
            // Old and new columns are matched by position, not searched for. Putting x before a
            // and b gives x, a, b, where no index matches, so all three are bound anew; dropping
            // the last column leaves the earlier ones matched.
            for (int32_t i = 0; i < newCount; ++i) {
                if (i < columnCount_ && columns_[i].reference.str() == s.columns()[i].reference.str()) {
                    // The kept copy moves with its column.
                    fresh[i].copyFrom(columns_[i]);
                    columns_[i].detach();
                }
                takeColumn(fresh[i], s.columns()[i], module);
            }
            dropColumns();
            // With a new count of zero fresh is still null, and the table then holds no array at
            // all.
            columns_ = fresh;
            columnCount_ = int8_t(newCount);
        } else {
            for (int32_t i = 0; i < newCount; ++i) takeColumn(columns_[i], s.columns()[i], module);
        }
        writeColumns(newState, columns_, columnCount_);
    }
    // Freezing waits until the columns are bound, so that the copies are taken from the variables
    // the table now shows.
    if ((s.style & tableFreezeData) && !isFrozen()) setFrozen(1);
    if (mask & partFirstRow) {
        putU32(oldState, firstRow);
        firstRow = s.firstRow;
        putU32(newState, firstRow);
    }
    if (mask & partRows) {
        putI16(oldState, rowCount);
        rowCount = s.rowCount;
        putI16(newState, rowCount);
    }
    if (mask & partFont) {
        // The first pass writes the old font values; the second assigns the new ones and then
        // writes them, so both records get the same layout from one set of calls.
        for (cTape* t : {&oldState, &newState}) {
            if (t == &newState) {
                fontStyle = s.fontStyle;
                fontIndex = s.fontIndex;
                fontSize = s.fontSize;
                textColor = s.textColor;
            }
            putU8(*t, fontStyle);
            putI16(*t, fontIndex);
            putU8(*t, fontSize);
            putI16(*t, textColor);
        }
    }
    if (mask & partBorder) {
        putU8(oldState, border);
        putI16(oldState, backgroundColor);
        border = s.border;
        backgroundColor = s.backgroundColor;
        putU8(newState, border);
        putI16(newState, backgroundColor);
    }
    // The undo record keeps the style the table had before the question changed it.
    if (mask & partStyle) putU8(oldState, styleBefore);
    // If the question cleared the freeze bit above, it comes back here from the dialog's style.
    style = uint8_t((style & ~styleBits) | (s.style & styleBits));
    if (mask & partStyle) putU8(newState, style);
    measure();
    setFlag(objectNeedsRefresh, 1);
    return 1;
}

// Applies an undo or redo record made by edit. An empty mask succeeds at once. Parts are applied
// as they are read, so a record that ends early returns 0 with its earlier parts already in place.
int32_t cTable::loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) {
    cTape t = cTape::cTapeOnBuffer(buffer, size);
    uint8_t mask = 0;
    getU8(t, mask);
    if (!t.good()) return 0;
    if (mask == 0) return 1;
    if (mask & partColumns) {
        int16_t stored = 0;
        getI16(t, stored);
        if (!t.good() || stored < 0) return 0;
        const int32_t wanted = stored > tableMaxColumns ? tableMaxColumns : stored;
        // If no new array can be had, a smaller count is met by shortening the present one, after
        // unfreezing the columns cut off. For a larger count the present columns stay: with 2 held
        // and 5 stored, two records are read and three go to the scratch column.
        if (wanted != columnCount_ && !allocateColumns(wanted) && wanted < columnCount_) {
            for (int32_t i = wanted; i < columnCount_; ++i) columns_[i].setFrozen(0);
            columnCount_ = int8_t(wanted);
        }
        for (int32_t i = 0; i < stored; ++i) {
            if (i < columnCount_) {
                columns_[i].read(t);
            } else {
                // Surplus records must still be read, because the next part starts right behind
                // them.
                cTableCol scratch;
                scratch.read(t);
            }
        }
        bindVariables(module);
    }
    if (mask & partFirstRow) getU32(t, firstRow);
    if (mask & partRows) getI16(t, rowCount);
    if (mask & partFont) {
        getU8(t, fontStyle);
        getI16(t, fontIndex);
        getU8(t, fontSize);
        getI16(t, textColor);
    }
    if (mask & partBorder) {
        getU8(t, border);
        getI16(t, backgroundColor);
    }
    if (mask & partStyle) getU8(t, style);
    // The record carries no column data, so this brings the columns into line with the style just
    // read, working from the variables bound above.
    setFrozen(isFrozen());
    measure();
    setFlag(objectNeedsRefresh, 1);
    return t.good();
}
