// The Draft as a program's graph statements reach it, for the tests that run a program.
#pragma once
#include <functional>

#include "docmodel/cDocInfo.h"
#include "graph/cGraph.h"
#include "interp/runHost.h"
#include "objects/cObjectList.h"
#include "support/textRun.h"

// The Draft as program output reaches it: text is dropped, graphs go into its object list.
class cGraphDraft : public cRunDocument {
public:
    explicit cGraphDraft(cDocInfo& doc) : doc_(doc) { objects.setOwner(&doc); }
    void appendProgramText(const char*, size_t) override {}
    void insertGraphFromProgram(cVar* const* y, cVar* const* x, cVar* const* err, cVar* const* legend,
                                int count) override {
        if (onGraph) onGraph(y, x, err, legend, count);
        cGraph* g = cGraph::cGraphFromVariables(&doc_, y, x, err, legend, count);
        const int32_t index = g && g->traceCount() == count ? objects.add(g) : -1;
        if (index >= 0) {
            objects.setEntryBits(index, objectEntryTaken | objectEntryPlaced);
            return;
        }
        delete g;
        ++failures;
    }
    cObjectList objects;
    int failures = 0;
    // Called while the statement's variables are alive.
    std::function<void(cVar* const*, cVar* const*, cVar* const*, cVar* const*, int)> onGraph;

private:
    cDocInfo& doc_;
};

// Runs the program text with its graphs going into the Draft; the run's status.
inline int runIntoDraft(const char* program, cDocInfo& doc, cGraphDraft& draft) {
    cGraphDraft report(doc);
    return runTextInto(program, draft, report);
}
