// Paragraph records and the upkeep of their laid-out line starts.
#include "docmodel/cParaSpec.h"

cParaSpec::cParaSpec(const cParaSpec& source) : style(source.style), para(source.para), chr(source.chr) {}

cParaSpec::~cParaSpec() { freeLines(); }

void cParaSpec::freeLines() {
    while (lines) {
        cDocLine* next = lines->next;
        delete lines;
        lines = next;
    }
}

void paraShiftLineStarts(cParaSpec& spec, int32_t offset, int32_t delta) {
    for (cDocLine* l = spec.lines; l; l = l->next)
        if (l->start > offset) l->start = l->start + delta < offset ? offset : l->start + delta;
}

void paraResetLineStartsAfter(cParaSpec& spec, int32_t offset) {
    for (cDocLine* l = spec.lines; l; l = l->next)
        if (l->start > offset) l->start = 0;
}
