// The cut colours: colour-map entries 136 onwards colour the cut surfaces, and the
// cut-colour-by-feed table picks one of them by a move's feed.
#pragma once
#include <cstdint>

#include "core/cut_colors.h"

constexpr int kFeedColourRows = 20;

// The colour-map index the feed's row names (rows in force only, largest feed first: the
// first row whose feed the move reaches, else the rest when it is in force); 0 when none
// does, the index left alone.
int16_t GetCutColor_F(double feed, long* colourIndex);
struct tagGUIPackParams;
// Colour i (0x00BBGGRR) of a parameter block's cut-colour table.
uint32_t cutColourOfBlock(const tagGUIPackParams& p, int i);
void setCutColourOfBlock(tagGUIPackParams& p, int i, uint32_t colour);
// Back to the empty table of a started engine.
void cutColourResetFeedTable();
