// The preview window's profile outline.
#include "tools/preview_outline.h"

#include <cmath>

#include "core/engine_status.h"
#include "txl_outlines.h"

// Holds the single preview outline and the line selection, both created on first use and shared by
// all callers. Loading new triples replaces the outline but leaves the selection as it was.
CTxOutlines& pvPreviewOutline()
{
    static CTxOutlines outline(CTxOutlines::PLANE_XZ);
    return outline;
}

long pvSetOutlineFromParams(const std::vector<double>& triples)
{
    CTxOutlines& outline = pvPreviewOutline();
    outline.Clear();
    // Only full triples become edges: seven values give two edges and the result kEngFailed. The
    // radius keeps its sign, and one within 1e-10 of zero makes a line.
    for (size_t i = 0; i + 2 < triples.size(); i += 3)
        outline.PushEdge(txpos{triples[i], 0.0, triples[i + 1]}, std::fabs(triples[i + 2]) > 1e-10 ? triples[i + 2] : 0.0);
    return triples.size() % 3 == 0 ? 0 : kEngFailed;
}

PvLineSelection& pvLineSelection()
{
    static PvLineSelection selection;
    return selection;
}

long pvSelectedLine()
{
    const PvLineSelection& selection = pvLineSelection();
    return selection.state == PvLineSelection::kLineSelected ? selection.index : kNoIndex;
}
