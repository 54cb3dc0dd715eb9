// Where each 3D view was when the window closed (its child window's place, plane and display
// flags), kept in the settings store for the next session: key "TxviewPlacement" below the
// edition's section, "Txview" the count and per view i the values "TxviewPlacement_<i>" (a
// 44-byte window placement), "TxviewPlane_<i>" and "TxviewShowElm_<i>".
#pragma once
#include <array>
#include <string>
#include <vector>

#include "settings_store.h"
#include "window_peer.h"

// The display flags a placement keeps: shading, revolved, fine and the tool-path bits.
constexpr long kPlacementDispMask = 0x6B;
// The display flags of a placement stored without them.
constexpr long kPlacementDispMissing = 99;

struct TxViewPlacementRecord {
    TxViewPlace place;
    long plane = -1; // none stored: the view keeps its plane
    long dispFlags = 0;
};

// The place as a window placement's 44 bytes (length, flags, show command, minimised and
// maximised positions, normal rectangle; little-endian 32-bit), and back. A shorter block
// reads as if padded with zeros, a longer one as a normal window at (0, 0) of no size.
std::array<BYTE, 44> TxPlacementBytes(const TxViewPlace& place);
TxViewPlace TxPlacementFromBytes(const std::vector<BYTE>& bytes);

// section: the edition's section with its trailing backslash ("" for the store's root).
void TxSaveViewPlacements(CTxSettingsStore& store, const std::wstring& section,
                          const std::vector<TxViewPlacementRecord>& records);
std::vector<TxViewPlacementRecord> TxLoadViewPlacements(const CTxSettingsStore& store, const std::wstring& section);
