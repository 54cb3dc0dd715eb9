// Tools as machine-model components: the tool and holder of a channel's station hang into
// the loaded machine model's tool set of that channel, so they move with the machine and
// take part in its collision check; their colours, show flags and error marks follow the
// engine's settings. Every operation does nothing and returns 0 without a loaded model.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct StationState;
struct tagToolList;
struct tagHolderList;
struct tagToolShape;
struct tagBiteShape;

constexpr long kToolSetType = 0x20000000;  // the channel's tool set in the machine model
constexpr long kToolSubSetBit = 0x40000000; // the channel's sub set
// Parts of toolSetVmCompError.
constexpr long kToolPartTool = 1;
constexpr long kToolPartHolder = 2;
constexpr long kToolPartAttachments = 4;

// The milling tool's solid (whole tool, cutting edge, shank and holder facets, tip at the
// origin, axis along +Z), built on first use; null for a turning tool or a failed build.
const tagToolShape* toolMillSolid(long channel, tagToolList* tool);
// The milling tool's offset from the carrier's set point to its tip: the explicit cutter
// offset when the tool has one, else straight down by the tool and holder lengths.
txpos toolTipOffset(const tagToolList& tool, const tagHolderList* holder);
// The turning tool's insert and holder solids, built on first use; null when the insert
// cannot be built.
const tagBiteShape* toolTurnSolid(tagToolList* tool);
// How the turning tool's holder and insert stand on the machine: turned by the head matrix
// and the tool-setting rotation (into *rotation), then moved back by the returned tip
// offset, which brings the tip to the carrier's set point.
txpos toolTurnPlacement(long channel, const tagToolList& tool, const tagBiteShape* solid, tagSLm4x4s* rotation);

// Identifier of a tool-set component: kind is one of the kToolComp* values below.
long toolVmCompId(long channel, long setIndex, long kind, long setType);
constexpr long kToolCompTool = 0x8000;
constexpr long kToolCompHolder = 0x4000;
constexpr long kToolCompBase = 0x1000;
constexpr long kToolCompAttachment = 0x2000; // plus 16 x part index 0..2

// Hangs the station's attachment parts, holder and tool into the set (with keepAttachments
// the parts are in already and only carry the holder): 0 when attached (or nothing to do),
// -1 when the tool is refused in this engine mode or its holder or tool cannot be attached;
// for a station without a tool, the last attachment part's status.
long toolAttachVmComponents(long channel, long setIndex, const StationState* station, int16_t keepAttachments,
                            long setType);
// Takes the set index's tool, holder, base and (unless kept) attachment parts out; 0.
long toolDetachSpecComps(long channel, long setIndex, int16_t keepAttachments, long setType);
// Recolours the tool and holder components of every station of the channel; 0.
long toolSetVmCompColors(long channel);
// Marks the current station's components as colliding; -1 without a current set.
long toolSetVmCompError(long channel, long parts);
// Applies the tool-show word to the components of every channel in use.
void toolSetVmCompShow();

// Tool change and unload: the channel's current tool replaces the one in set index 0.
void toolHangCurrentStation(long channel);
void toolTakeOffCurrentStation(long channel);
// The set index the channel's current tool shows in: its station's own set, else the first.
long toolCurrentSetIndex(long channel);
// The type word of the channel's tool set in the loaded machine model (its station bits say
// whether the set carries every station); the model's failure, or -1 without a model.
long wrkGetStationSpecType(long channel);

// For a tool set that holds every station at once (type bit 0x2000000): every station's
// attachment built again and every station attached to the machine model, set 0 active.
// 0, or -1 when a station's tool asks for an attachment the station does not have (each
// missing part file or attachment reported, -1153).
long toolRebuildAttachments(long channel);
