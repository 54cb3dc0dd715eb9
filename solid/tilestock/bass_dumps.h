// Board and packet dump texts: one line per bar of a board, and the items of one packet
// cell; their readers, the board-line formatter, and the split of a tile's bar list into
// its two boards.
#pragma once
#include <cstdint>
#include <string>

#include "tilestock/bass_packet.h"
#include "tilestock/bass_record.h"

// "position,Z,middle,L0,L1,L2,U0,U1,U2\n"; empty when it cannot be formatted. middle is
// the sign, the wall word and the material word, comma-separated ("-,S,Low").
std::wstring BassFormatBoardLine(int32_t position, int32_t z, const wchar_t* middle, const int8_t lower[3],
                                 const int8_t upper[3]);
// Replaces the tile's two boards with the given list, X-board bars (flag 0x80) first.
void BassSplitTileBars(BassTileStore& store, int32_t tile, const BassBar* first, const BassBar* last);
// Parses one end line of a packet dump; false when its field count or a number is wrong.
bool BassParsePacketEnd(const std::wstring& line, int32_t* z, int32_t* position, uint8_t end[12]);
// Fills the first cell of the packet's window from a packet dump; nothing when the file
// does not exist.
void BassReadPacketDump(BassPacket& packet, const std::wstring& path);
