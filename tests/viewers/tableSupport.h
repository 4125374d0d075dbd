// A table whose columns name the given references (titled alike), bound to the program.
#pragma once
#include <memory>
#include <vector>

#include "viewerSupport.h"
#include "viewers/cTable.h"

inline std::unique_ptr<cTable> tableOf(cDocInfo& doc, const viewerModule& program, std::vector<const char*> refs,
                                       bool frozen = false) {
    auto t = std::make_unique<cTable>(&doc, 1);
    t->allocateColumns(int32_t(refs.size()));
    for (size_t i = 0; i < refs.size(); ++i) {
        t->columns()[i].setReference(cString(refs[i]));
        t->columns()[i].title = refs[i];
    }
    t->bindVariables(program.get());
    if (frozen) {
        t->setFrozen(1);
        t->style |= tableFreezeData;
    }
    return t;
}
