// The group tree over an equation's text: one node per opener with its box, baseline and size
// step, built from the flat text and kept in step with edits.
#pragma once
#include <cstdint>

struct cEqModel;
class cEqWriter;

struct cEqRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class cEqGroup {
public:
    cEqGroup(cEqGroup* parent, int pos, int sizeStep)
        : parent(parent), pos(int16_t(pos)), sizeStep(int8_t(sizeStep)) {}
    ~cEqGroup();
    cEqGroup(const cEqGroup&) = delete;
    cEqGroup& operator=(const cEqGroup&) = delete;

    enum anchor { leftTop, rightTop, leftBottom, rightBottom, centreTop, leftMiddle, centreBottom, rightMiddle, centreMiddle };

    void shiftX(int dx);
    void shiftY(int dy);
    void translate(int dx, int dy) { shiftX(dx); shiftY(dy); }
    void placeAt(int x, int y, anchor a);
    int level() const;
    bool isEmptyBox() const { return top == bottom; }
    // The position of the group's matching closer in the text.
    int closerPos(const cEqModel& m) const;
    bool isTemplateGroup(const cEqModel& m) const;
    void deleteChildrenIn(int from, int to);
    void unlink();
    cEqGroup* lastChild() const;

    // Lays the group out relative to its own origin (x from 0, baseline at 0).
    void layout(cEqWriter& w);
    void draw(cEqWriter& w);
    // The writer's caret moves to the group's matching closer.
    void skip(cEqWriter& w) const;
    int xOfPosition(cEqWriter& w, int pos, bool forAlignment);
    // x of the first character of the group's own content equal to ch: of kind 120 when
    // atSymbol, else of kinds 121 to 124; -1 when there is none.
    int alignX(cEqWriter& w, uint8_t ch, bool atSymbol);
    bool caretFromX(cEqWriter& w, int x, int y);
    bool hitTest(cEqWriter& w, int x, int y);
    bool nearestChild(cEqWriter& w, int x, int y);

    cEqGroup* prev = nullptr;
    cEqGroup* next = nullptr;
    cEqGroup* parent = nullptr;
    cEqGroup* firstChild = nullptr;
    int16_t pos = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int16_t baseline = 0;
    int16_t lastTop = 0, lastBottom = 0;
    int8_t italicEnd = 0;
    int8_t sizeStep = 0;
};

class cEqGroupList {
public:
    cEqGroupList() = default;
    ~cEqGroupList() { clear(); }
    cEqGroupList(const cEqGroupList&) = delete;
    cEqGroupList& operator=(const cEqGroupList&) = delete;

    // Parses positions from to to - 1 of the text into the tree; caret is the reading position.
    bool build(const cEqModel& m, int from, int to, int caretPos, int& caret);
    bool rebuild(const cEqModel& m, int caretPos);
    void clear();
    void findCurrent(const cEqModel& m, int pos);
    void shiftPositions(int pos, int delta);
    bool toParent();
    bool addSibling(int pos, int step);
    bool addChild(int pos, int step);
    void layout(cEqWriter& w, int originX, int originY);
    void draw(cEqWriter& w);
    // Puts the writer's caret at the position nearest the point.
    bool hitTest(cEqWriter& w, int x, int y);
    void caretMetrics(cEqWriter& w, int pos, int& x, int& top, int& height, int& baseline);

    cEqGroup* root = nullptr;
    cEqGroup* current = nullptr;
    int32_t ok = 0;
};

// Size flags of a template's argument boxes (1 = one size smaller): count and pointer.
// Arrays answer a count of -2 (their two data bytes) and one flag for every cell.
void eqTemplateInfo(int id, int& boxCount, const uint8_t*& sizeFlags);
