// User-defined tool lines the tool file takes but whose outlines give the height grids no
// levels to cut with: T5's outline opens with an arc radius where its first point belongs,
// which ends it before any point; T6's ten arcs (chord 4, radius 3: five steps each) take
// 50 levels, more than a tool's outline may.
#pragma once

inline constexpr const char* kUserToolsWithoutGridLevels =
    "T5 USERDEFTOOL 20 1 R2 5 0 5 20\n"
    "T6 USERDEFTOOL 20 1 5 0 5 4 R3 5 8 R3 5 12 R3 5 16 R3 5 20 R3 5 24 R3 5 28 R3 5 32 R3 5 36 R3 5 40 R3\n";
