// The registry of the 31 equation templates: per id its argument boxes, the box the caret
// enters, the boxes set one size smaller, and how the caret moves through them.
#pragma once
#include <cstdint>

class cEqGroup;
class cEqWriter;
struct cEqRect;

class cEqTemplates {
public:
    static constexpr int count = 31;
    struct entry {
        int8_t boxes;     // -1 any number (rows), -2 rows x columns from the data bytes (arrays)
        int8_t mainBox;
        uint8_t sizeFlags[3];
    };
    // Template 0's entry for an id of count or more (or below 0).
    static const entry& at(int id);
    static void info(int id, int& boxCount, int& mainBox, const uint8_t*& sizeFlags);
    // Parameters are signed bytes: 242 reads as -14.
    static bool entersLastBox(int id, int8_t parameter);
    static bool movesVertically(int id, int8_t parameter);
    // Lays out a template group's boxes relative to the template's origin (x from 0, baseline
    // at 0) and sets its box; the writer's caret stands just after the template character.
    // Nothing for an id of count or more or a null group.
    static void layout(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& box);
    // Draws the template group that layout placed: its boxes and its own glyphs and strokes.
    static void draw(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, int baseline);
};
