// The group tree: its shape and size steps from the text, the caret's box, moving boxes and
// keeping openers in step with edits.
#include <gtest/gtest.h>

#include <vector>

#include "equation/cEqGroup.h"
#include "equation/eqModel.h"
#include "equation/eqInvariant.h"

namespace {
constexpr uint8_t O = 30, C = 31;
void build(cEqModel& m, const std::vector<std::pair<uint8_t, uint8_t>>& body) {
    m.appendPosition(O, O);
    m.appendPosition(1, 33);
    for (auto [c, k] : body) m.appendPosition(c, k);
    ASSERT_TRUE(eqInvariantHolds(m));
}
int children(const cEqGroup* g) {
    int n = 0;
    for (const cEqGroup* c = g->firstChild; c; c = c->next) ++n;
    return n;
}
}  // namespace

TEST(GroupTree, TheEmptyEquationIsARootWithOneRow) {
    cEqModel m;
    ASSERT_TRUE(cEqModel::makeEmpty(m));
    cEqGroupList tree;
    ASSERT_TRUE(tree.rebuild(m, 3));
    ASSERT_NE(tree.root, nullptr);
    EXPECT_TRUE(tree.root->isTemplateGroup(m));
    ASSERT_EQ(children(tree.root), 1);
    EXPECT_EQ(tree.root->firstChild->pos, 2);
    EXPECT_EQ(tree.current, tree.root->firstChild);
    EXPECT_EQ(tree.root->closerPos(m), 4);
}

TEST(GroupTree, SizeStepsFollowTheTemplatesBoxFlags) {
    // Row: a small fraction (both boxes smaller) holding a superscript in its numerator,
    // then a 1 x 2 small array whose cells are smaller.
    cEqModel m;
    build(m, {{O, O},                                                           // 2 row
              {O, O}, {1, 37}, {O, O}, {'a', 122},                              // 3 fraction, 5 numerator
              {O, O}, {1, 40}, {O, O}, {'2', 121}, {C, C}, {C, C},              // 7 script, 9 its box
              {C, C}, {O, O}, {'b', 122}, {C, C}, {C, C},                       // 14 denominator
              {O, O}, {1, 62}, {1, 28}, {2, 28}, {O, O}, {C, C}, {O, O}, {C, C}, {C, C},  // 18 array
              {C, C}, {C, C}});
    cEqGroupList tree;
    ASSERT_TRUE(tree.rebuild(m, 0));
    const cEqGroup* row = tree.root->firstChild;
    const cEqGroup* fraction = row->firstChild;
    const cEqGroup* numerator = fraction->firstChild;
    const cEqGroup* script = numerator->firstChild;
    const cEqGroup* array = fraction->next;
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(children(fraction), 2);
    EXPECT_EQ(children(array), 2);
    EXPECT_EQ(numerator->level(), 1);
    EXPECT_EQ(fraction->firstChild->next->level(), 1);
    EXPECT_EQ(script->firstChild->level(), 2);
    EXPECT_EQ(array->firstChild->level(), 1);
    EXPECT_EQ(array->firstChild->next->level(), 1);
    EXPECT_EQ(array->firstChild->pos, 22);

    // The caret's box: a position on a template's opener or character belongs to the box
    // around it, a position inside a box to that box.
    struct {
        int pos;
        int box;
    } cases[] = {{3, 2}, {4, 2}, {5, 2}, {6, 5}, {7, 5}, {8, 5}, {10, 9}, {11, 9}, {12, 5}, {13, 5},
                 {15, 14}, {16, 14}, {17, 2}, {18, 2}, {22, 2}, {23, 22}, {25, 24}, {27, 2}};
    for (auto c : cases) {
        tree.findCurrent(m, c.pos);
        ASSERT_NE(tree.current, nullptr);
        EXPECT_EQ(tree.current->pos, c.box) << "position " << c.pos;
    }

    tree.shiftPositions(14, 3);
    EXPECT_EQ(fraction->firstChild->next->pos, 17);
    EXPECT_EQ(numerator->pos, 5);
    EXPECT_EQ(array->pos, 21);
    tree.root->firstChild->deleteChildrenIn(0, 20);
    EXPECT_EQ(children(row), 1);
    EXPECT_EQ(row->firstChild, array);
    EXPECT_EQ(array->prev, nullptr);
}

TEST(GroupTree, PlacingAtAnAnchorMovesTheWholeSubtree) {
    cEqGroupList tree;
    ASSERT_TRUE(tree.addSibling(0, 0));
    ASSERT_TRUE(tree.addChild(2, 0));
    cEqGroup* root = tree.root;
    cEqGroup* child = tree.current;
    root->left = 0, root->top = -10, root->right = 21, root->bottom = 5;
    child->left = 2, child->top = -4, child->right = 6, child->bottom = 3, child->baseline = 0;
    struct {
        cEqGroup::anchor a;
        int ax, ay;  // the anchor point before the move (middles by integer division)
    } cases[] = {{cEqGroup::leftTop, 0, -10},     {cEqGroup::rightTop, 21, -10},    {cEqGroup::leftBottom, 0, 5},
                 {cEqGroup::rightBottom, 21, 5},  {cEqGroup::centreTop, 10, -10},   {cEqGroup::leftMiddle, 0, -2},
                 {cEqGroup::centreBottom, 10, 5}, {cEqGroup::rightMiddle, 21, -2}, {cEqGroup::centreMiddle, 10, -2}};
    for (auto c : cases) {
        root->placeAt(100, 200, c.a);
        const int dx = 100 - c.ax, dy = 200 - c.ay;
        EXPECT_EQ(root->left, dx) << int(c.a);
        EXPECT_EQ(root->top, -10 + dy) << int(c.a);
        EXPECT_EQ(root->right - root->left, 21);
        EXPECT_EQ(child->left, 2 + dx) << int(c.a);
        EXPECT_EQ(child->bottom, 3 + dy) << int(c.a);
        EXPECT_EQ(child->baseline, dy) << int(c.a);
        root->placeAt(0, -10, cEqGroup::leftTop);
        EXPECT_EQ(child->top, -4);
    }
}
