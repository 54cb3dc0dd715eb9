// State the tool dialogs share across the tool interface: the preview records, the
// profile overflow flag, the last tool channel, and the view rows other calls refresh.
#pragma once
#include <cstdint>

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
// The holder setter of the holder dialog: the chosen groups into holder.
struct tagGUIPackParams;
void toolHolderSetGroups(tagHolderList& holder, long channel, uint32_t mask, const tagGUIPackParams& block,
                         const double* points);

// The channel's tool view: built from its magazine, or refreshed row by row after a commit.
void toolViewBuild(long channel);
void toolViewRefreshEntry(long channel, const tagToolList& entry);
void toolViewRefreshHolder(long channel, const tagHolderList& holder);
void toolViewRefreshAttachment(long channel, const tagAttachList& attachment);
void toolViewSort(long channel);
// Whether the stock mode cannot cut face mills, chamfers and back-bores.
bool toolGuiGridOrTurningMode();
