// Per-channel tool records: each channel's magazine, attachment list and the station
// (tool, holder, attachment) mounted now, plus the two cursors of the tool interface.
// Every change of the mounted station ends by recomputing the tool posture.
#pragma once
#include <array>
#include <cstdint>

#include "core/engine_status.h"
#include "win_types.h"

struct tagToolMagazine;
struct tagAttachList;
struct tagHolderList;
class tagToolList;

constexpr int kToolChannels = 12;

// Status codes of the channel tool operations.
constexpr long kToolOk = 0;

// The mounted station; copied and cleared as a whole.
struct StationState {
    int32_t number = 0;       // T number of the station; 0 = nothing mounted
    int32_t componentSet = 0; // 1-based machine-model component set; 0 = not attached
    tagToolList* tool = nullptr;
    tagHolderList* holder = nullptr;
    tagAttachList* attachment = nullptr;
    int16_t attachmentFromStation = 0; // 1 when the attachment came with the station
};

struct ChannelToolRecord {
    tagToolMagazine* magazine = nullptr;
    tagAttachList* attachList = nullptr; // index heads; none until attachment lists are loaded
    wchar_t indexHeadLibFile[MAX_PATH] = {};
    StationState station;
    StationState previousStation;
    // A tool file was loaded or tried for the channel: the program's tools come from it, and
    // one it lacks cuts nothing. Without one, a run moves plain tools of the called numbers.
    bool toolFileAsked = false;
};

// The twelve records (channels 0 to 11) and the engine-wide tool interface cursors.
std::array<ChannelToolRecord, kToolChannels>& toolMagazineRecords();
ChannelToolRecord& toolChannelRecord(long channel);
// Sets the cut-volume mark of every milling and turning tool (T) of the magazine.
void toolMarkCutVolume(tagToolMagazine& magazine, int16_t on);
tagToolList*& toolCurrentEntry();
tagHolderList*& toolCurrentHolder();

// Engine start-up: zeroes every record, creates the magazine of the current channel and
// clears its station. Tear-down frees all magazines (toolFreeMagazinesFrom(0)).
void toolInitChannels(long currentChannel);
// Run reset: clears station and previous station of every channel.
void toolResetStations();

// Pitch of the height-grid stock (0 for the other stocks): the holder allowance of the
// solids built in the three-axis grid mode.
double& toolGridPitch();

long toolGetMagazineCount();
tagToolList* toolGetCurrentToolList(long channel);
void toolClearCurrentStation(long channel, uint8_t detach);
long toolSetCurrentStation(long channel, long number);
long toolSetCurrentAttachment(long channel, long number);
long toolSetStationAttached(long channel, long number, long componentSet);
long toolBuildShape(long channel, tagToolList* tool);
