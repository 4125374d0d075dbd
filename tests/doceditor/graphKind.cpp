// The graph is an object kind of a layer above the document editor: as the desktop program does
// at start-up, this suite registers it with the factory and installs its maker for the graph
// statements of the programs it runs into documents.
#include <gtest/gtest.h>

#include "doceditor/programViewers.h"
#include "graph/cGraph.h"

namespace {
struct graphKind : ::testing::Environment {
    void SetUp() override {
        registerGraphKind();
        cProgramViewerMakers makers = programViewerMakers();
        makers.graph = graphFromProgram;
        setProgramViewerMakers(makers);
    }
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new graphKind);
}  // namespace
