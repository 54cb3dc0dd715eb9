// Tool magazines of the channels and their tool files: creating and freeing magazines,
// loading a tool file with the checks that follow, and the interpreter's D, H and lathe
// offset tables kept in step with the magazine.
#pragma once

#include "core/engine_status.h"
#include <cstdint>

class tagToolList;

// Status codes of the tool-file operations.
constexpr long kToolErrMagazineRead = -1650;
constexpr long kToolErrMissingHolder = -1154;

// Message location words of the tool-file load: source 60, sites 1 to 4.
constexpr long kLocationToolFileOpen = 0x0100003C;
constexpr long kLocationToolFileFault = 0x0200003C;
constexpr long kLocationToolFileOptim = 0x0300003C;
constexpr long kLocationToolFileHolder = 0x0400003C;

constexpr int kLatheOffsetTables = 9;
constexpr int kLatheOffsetNumbers = 512;

long toolCreateMagazine(long channel);
long toolLoadTolFile(long channel, const wchar_t* path, uint8_t add);
long toolCheckHolders(long channel);
long toolBuildOffsetTables(long pathIndex);
void toolRefreshOffsetTables();
void toolPutOffsetRecord(const tagToolList* record);
void toolLinkAttachments(long channel);
long toolFreeMagazinesFrom(long firstChannel);
// Writes the channel's tool file with every tool used since the load at the length of
// the optimisation tool value (when the tool optimisation is on, else 0) plus the tool's
// allowance. The writer's status, or kEngOperationFailed with the cause kept.
long toolSaveOptimTolFile(long channel, const wchar_t* path);
// The length the optimised tool file gives the channel's milling tool of that number: the
// same sum, for a tool used since the load; false for any other tool.
bool toolOptimisedLength(long channel, long number, double* length);
// The tool's optimised length: its allowance plus the optimisation tool value while the
// tool optimisation is on, else 0.
double toolOptimLength(const tagToolList& tool);
// The tool's optimised edge length: its edge allowance plus the optimisation edge value
// while the tool optimisation is on and the stock is not the tile stock, else 0.
double toolOptimEdgeLength(const tagToolList& tool);
bool toolIsProfileHolder(long holderKind);
// Usage counters, times and wear of every T record of the channel, and its station's
// reference values.
void toolResetUsageCounters(long channel);
// The tool channel that a path's tool records come from.
long toolChannelOfPath(long pathIndex);
// Mounts attachment `number` of the current path's channel (-1 takes it off with the tool).
long toolSetPathAttachment(long number);
