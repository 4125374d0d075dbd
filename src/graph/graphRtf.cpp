// The graph as an RTF picture: drawn in twips on a metafile display that stands in for the
// document's display while it draws, then written as a metafile picture group.
#include "graph/cGraph.h"

int32_t cGraph::writeRtf(cTape& out) {
    // The graph lays itself out in twips on the metafile, and again on the screen afterwards.
    layout[layoutFrameRect] = zRect{};
    const int32_t status = writeDrawnRtfPicture(out, owner_, "CANNOT DRAW GRAPH");
    layout[layoutFrameRect] = zRect{};
    return status;
}
