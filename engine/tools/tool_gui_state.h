// State the tool dialogs share across the tool interface: the preview records, the
// profile overflow flag, the last tool channel, and the view rows other calls refresh.
#pragma once
#include <cstdint>
#include <vector>

struct tagToolMagazine;
struct tagHolderList;
struct tagAttachList;
class tagToolList;

// The channel's magazine, null for a channel outside 0 to 11.
tagToolMagazine* toolGuiMagazine(long channel);
// The channel of the last tool file load or save; previews build with its holders.
long& toolLastToolChannel();
// Set when a user profile did not fit its record (96 packed entries).
int16_t& toolProfileOverflow();
// The records the dialogs preview before committing.
tagToolList& toolPreviewTool();
tagHolderList& toolPreviewHolder();
// The holder the holder preview draws: none until the dialog, having set the preview holder,
// asks for it to be shown (guiSetPreviewHolder).
tagHolderList*& toolShownPreviewHolder();
// The preview insert: a copy of the preview tool with the insert shape built for it.
tagToolList& toolPreviewInsert();
// The holder setter of the holder dialog: the chosen groups into holder.
struct tagGUIPackParams;
void toolHolderSetGroups(tagHolderList& holder, long channel, uint32_t mask, const tagGUIPackParams& block,
                         const double* points);

// The channel's tool view: built from its magazine, or refreshed row by row after a commit.
void toolViewBuild(long channel);
void toolViewRefreshEntry(long channel, const tagToolList& entry);
void toolViewRefreshHolder(long channel, const tagHolderList& holder);
void toolViewPutAttachment(long channel, const tagAttachList& attachment);
void toolViewSort(long channel);
// Whether the stock mode cannot cut face mills, chamfers and back-bores.
bool toolGuiGridOrTurningMode();

// The exchange's forms the tool library shares: insert values by slot (-1 a zero), extra
// values by letter, the user insert's profile entries (false when they ran out), and the
// dimension group read out of a record by the kind in ints[4].
struct udefps;
std::vector<int> toolInsertSlots(int32_t kind);
std::vector<int> toolInsertExtraSlots(int32_t letter);
bool toolCollectBiteProfile(const tagGUIPackParams& block, const double* points, std::vector<udefps>& items);
void toolExchangeGetDimensions(tagToolList& tool, tagGUIPackParams& block, double* points);
