// The colours of the 3D views as the options keep them: behind every view one colour or a
// gradient of two, and the tools drawn either in their own colours or in three colours of
// the palette the user chose (the milling tool, the turning insert, the holder).
#pragma once
#include <cstdint>

#include "gui_types.h"

struct SLview;

struct ViewColourSettings {
    int16_t backMode = 0; // 0 one colour; 1 a gradient from left to right, 2 from bottom to top
    int16_t simple[3] = {0, 0, 0};
    int16_t gradient1[3] = {0, 0, 0};
    int16_t gradient2[3] = {0, 0, 0};
    int16_t toolIndex[3] = {0, 0, 2}; // palette entries
    int32_t toolMode = 0;             // 0 the tools' own colours, 1 the chosen ones
};

ViewColourSettings& viewColourSettings();
// Kind 7 of the settings exchange; a set repaints every view's background.
void viewExchangeColours(tagGUIPackParams* p, bool set);
// Gives the view the background of the settings.
void viewApplyBackground(SLview* view);
// The colour index a tool part is drawn in: part 0 the milling tool, 1 the turning insert,
// 2 the holder; own is the index it has without chosen colours.
int viewToolColourIndex(int part, int own);
