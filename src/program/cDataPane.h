// The pieces of the variable inspector that show and move through a variable's values: the
// data column (one line of values down the running dimension, the other dimensions fixed), the
// scrollers on its two bars, the index step buttons and the integer test for index input.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dlg/zScrollBar.h"
#include "platform/win/zPane.h"
#include "shell/cContButton.h"

class cInspDlg;
class cVar;
class cData;
class zEditLine;
class zFont;

// Skips blanks (moving `text` past them), then accepts an optional sign followed by at least
// one decimal digit and nothing else; otherwise beeps and answers false.
bool isIntegerText(const char*& text);

// The text a cell shows for element i of a one-dimensional value (or the scalar value itself
// when `scalar`), by the variable's type code; `shiftable` false for Boolean texts, which
// horizontal scrolling never cuts.
std::string inspectorCellText(const cData& value, int32_t type, bool scalar, uint32_t i, bool& shiftable);

class cDataPane : public zPane {
public:
    static constexpr int32_t maxRank = 8;

    cDataPane(cInspDlg* inspector, const zRect& where, int32_t valueWidth, const int32_t* indexBase);
    ~cDataPane() override;

    void setIndices(const int32_t* indices, int32_t running);
    void setHorizontalOffset(int32_t n);
    int32_t onPaint(zDisplay& d, const zRect& clipBox) override;

    int32_t rowCount() const { return rowCount_; }
    int32_t rowHeight() const { return rowHeight_; }
    int32_t textOffset() const { return textOffset_; }
    int32_t runningDimension() const { return runningDimension_; }
    int32_t startIndex(int32_t i) const { return startIndices_[i]; }
    // The label and value texts of the rows the column shows now, one "label|value" each
    // (what a paint draws; tests read it).
    std::string shownRows() const;

    cVar* variable = nullptr;

private:
    // Walks the value tree to the one-dimensional leaf of the current fixed indices; answers
    // the number of rows drawn and their texts through `row`.
    template <class F> int32_t walkRows(F&& row) const;

    cInspDlg* inspector_;
    const int32_t* indexBase_;
    int32_t startIndices_[maxRank] = {};
    int32_t valueWidth_;
    int32_t runningDimension_ = 0;
    int32_t rowCount_ = 0;
    int32_t rowHeight_ = 0;
    int32_t textOffset_ = 0;
    std::unique_ptr<zFont> font_;
};

// The vertical bar moves the running dimension's index; spans beyond 65536 indices scroll in
// steps of `scale` indices.
class cDataVertScroller : public zControlScroller {
public:
    cDataVertScroller(zScrollBar* bar, int32_t page, cInspDlg* inspector);
    void setRange(int32_t low, int32_t high, int32_t page);
    void setPosition(int32_t index);
    void onScrollMessage(int32_t code) override;
    int32_t scale() const { return scale_; }

private:
    int32_t scale_ = 1;
    int32_t offset_ = 0;
    cInspDlg* inspector_;
};

// The horizontal bar cuts characters from the left of the value texts.
class cDataHorizScroller : public zControlScroller {
public:
    cDataHorizScroller(zScrollBar* bar, cInspDlg* inspector);
    void onScrollMessage(int32_t code) override;

private:
    cInspDlg* inspector_;
};

// Steps an index edit by `step` towards its bound while held; at the bound it beeps.
class cIndexButton : public cContButton {
public:
    cIndexButton(cInspDlg* inspector, int32_t controlId, int32_t bitmapId);
    void setBounds(zEditLine* edit, int32_t bound, int32_t step);
    int32_t bound() const { return bound_; }

protected:
    // The edit's value when it holds an integer, else 0 (after the beep).
    int32_t editValue() const;
    void writeValue(int32_t value);
    zEditLine* edit_ = nullptr;
    int32_t bound_ = 0;
    int32_t step_ = 1;
};

class cIndexUpButton : public cIndexButton {
public:
    cIndexUpButton(cInspDlg* inspector, int32_t controlId) : cIndexButton(inspector, controlId, 8005) {}
    int32_t step() override;
};

class cIndexDownButton : public cIndexButton {
public:
    cIndexDownButton(cInspDlg* inspector, int32_t controlId) : cIndexButton(inspector, controlId, 8006) {}
    int32_t step() override;
};
