// The posture of the tool mounted on a channel: the tip offset that motion records carry,
// the tip vector of the path's kinematic state, the offset the machine model and the
// cutting back-ends use, and the motion record that marks where a tool was loaded.
#pragma once
#include <array>
#include <vector>

#include "sl_types.h"

constexpr int kToolPosturePaths = 48;

struct ToolPosture {
    txpos toolTipOffset{0, 0, 0};        // program coordinates; records carry it negated
    txpos toolTipOffsetMachine{0, 0, 0}; // before the tool-setting rotation is taken out
    std::array<txpos, 12> machineTipOffset{};     // per channel, while a machine model is loaded
    std::array<txpos, kToolPosturePaths> pathTipVector{}; // per kinematic state
    double headLengthTerm = 0.0; // set by the five-axis executor for its moves
};
ToolPosture& toolPosture();

void toolStationMatrices(long channel);
// The mounted head's offset from the spindle to its tool point, turned by the channel's tool
// setting as the tip vector is; zero without a head.
txpos toolHeadOffsetVector(long channel);
// A tool point of the channel: turned by its station's tool setting (a turning tool's), or
// placed by the mounted attachment's matrix and tool point (a milling tool's); unchanged
// without that setting or attachment.
txpos toolPointByStation(long channel, const txpos& point);
txpos toolPointByAttachment(long channel, const txpos& point);
// Tip offset of the mounted tool in spindle coordinates, for cutting.
txpos* toolGetTipOffset(long channel, long stateIndex, txpos* out);
// Placement of one part (0 to 2) of the mounted attachment; -1 without such a part.
long toolGetAttachmentPartMatrix(tagSLm4x4s* out, long channel, long stateIndex, long part, double x, double y,
                                 double z);
// The facets of each part of the channel's mounted attachment with the part's placement at
// the tool tip (part frame to the cutting frame, the tip at the origin); empty without an
// attachment.
struct AttachmentPartPlacement {
    struct tagfacets* facets;
    tagSLm4x4s placement;
};
std::vector<AttachmentPartPlacement> toolAttachmentPartPlacements(long channel, long stateIndex);
// Deletes the tool's solid and builds it again; the build status when negative, else 0.
long toolRebuildShape(class tagToolList* tool);
// A turning tool's insert solid, built when missing and dropped when it cannot be built.
struct tagBiteShape* toolInsertShape(class tagToolList* tool);
// Puts the multi-axis record that marks where the tool was loaded.
void toolRecordLoadPosition();
