// What the graph dialog tests share: the graph tests' document and variables, the test
// application that answers dialogs and boxes, and a graph in that document.
#pragma once
#include <memory>
#include <vector>

#include "graph/graphDialogs.h"
#include "graphSupport.h"
#include "platform/test/zTestApp.h"
#include "util/cTape.h"

class GraphDialogTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        doc.colors.setLimit(cColorTable::documentLimit);
    }
    std::unique_ptr<cGraph> graph() { return std::unique_ptr<cGraph>(new cGraph(&doc, 1)); }
    static std::vector<uint8_t> tapeBytes(const cTape& t) { return {t.buffer(), t.buffer() + t.position()}; }

    zTestApp t;
};
