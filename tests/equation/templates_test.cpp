// The template registry: the caret flags read their parameter as a signed byte, and unknown
// ids act as template 0.
#include <gtest/gtest.h>

#include "equation/cEqTemplates.h"

// Walks the whole id range for a main box index that lies inside its template's boxes; 0 is let
// through as well, since a template without boxes has no valid index.
TEST(EqTemplates, UnknownIdsActAsTemplateZero) {
    for (int id = 0; id < cEqTemplates::count; ++id) {
        int boxes = 0, main = 0;
        const uint8_t* flags = nullptr;
        cEqTemplates::info(id, boxes, main, flags);
        EXPECT_TRUE(main == 0 || main < boxes) << id;
    }
    // The count starts at 7, so the 0 expected below must have been written by info for id 31.
    int boxes = 7, main = 7;
    const uint8_t* flags = nullptr;
    cEqTemplates::info(31, boxes, main, flags);
    EXPECT_EQ(boxes, 0);
    EXPECT_FALSE(cEqTemplates::entersLastBox(40, 1));
    EXPECT_FALSE(cEqTemplates::movesVertically(40, 1));
}

// The casts matter: as an int8_t, 130 is -126 and 242 is -14. Template 4 sets both flags for 2 but
// neither for -126, though both bytes have the bit of value 2 set.
TEST(EqTemplates, CaretFlagsByParameter) {
    struct {
        int id;
        int8_t parameter;
        bool last, vertical;
    } cases[] = {{4, 1, false, true},  {4, 2, true, true},   {4, 3, true, false}, {5, 3, true, false},
                 {3, 1, true, false},  {6, 1, true, true},   {29, 1, true, true}, {13, int8_t(242), false, true},
                 {1, 4, false, true},  {4, int8_t(130), false, false}};
    for (auto c : cases) {
        EXPECT_EQ(cEqTemplates::entersLastBox(c.id, c.parameter), c.last) << c.id << " " << int(c.parameter);
        EXPECT_EQ(cEqTemplates::movesVertically(c.id, c.parameter), c.vertical) << c.id << " " << int(c.parameter);
    }
}
