/*
 * Turns a view's place into a fixed 44-byte block and back, and keeps a list of such places in the
 * settings store. Saving writes the count and then three values per view; loading reads the count
 * first and fetches the same values by index, so both directions must agree on value names and
 * byte offsets. Loading yields at most six records and fills in defaults for a view's missing
 * plane or flags.
 */
#include "foundation/view_placements.h"

#include <algorithm>

namespace {

// Eleven 32-bit fields of four bytes each.
constexpr size_t kPlacementBytes = 44;
// Bounds both what loading returns and how far saving clears old values.
constexpr size_t kMaxPlacements = 6;
// Show commands of a window placement.
constexpr int32_t kShowNormal = 1, kShowMinimised = 2, kShowMaximised = 3;

// Writes the lowest byte first whatever the machine's own byte order; -1 becomes four bytes of FF.
// The caller keeps at + 4 within the block.
void putLong(std::array<BYTE, kPlacementBytes>& bytes, size_t at, int32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(static_cast<uint32_t>(value) >> (8 * i));
}

int32_t longAt(const std::vector<BYTE>& bytes, size_t at)
{
    // Put together unsigned, because the top byte is shifted into what would be the sign bit.
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

// The name "TxviewPlane" with index 2 gives "TxviewPlane_2".
std::wstring valueName(const wchar_t* name, size_t index) { return name + (L"_" + std::to_wstring(index)); }

std::wstring placementKey(const std::wstring& section) { return section + L"TxviewPlacement"; }

} // namespace

std::array<BYTE, 44> TxPlacementBytes(const TxViewPlace& place)
{
    // Zeroed at the start, since the flags at offset 4 are not written below.
    std::array<BYTE, kPlacementBytes> bytes{};
    const int32_t show = place.show == TxViewPlace::Maximised   ? kShowMaximised
                         : place.show == TxViewPlace::Minimised ? kShowMinimised
                                                                : kShowNormal;
    putLong(bytes, 0, static_cast<int32_t>(kPlacementBytes));
    putLong(bytes, 8, show);
    for (size_t at : {12, 16, 20, 24}) // no minimised or maximised position of its own
        putLong(bytes, at, -1);
    putLong(bytes, 28, place.x);
    putLong(bytes, 32, place.y);
    // The block holds right and bottom edges, not sizes: x 100 and width 300 store 400, and
    // reading subtracts x again.
    putLong(bytes, 36, place.x + place.width);
    putLong(bytes, 40, place.y + place.height);
    return bytes;
}

TxViewPlace TxPlacementFromBytes(const std::vector<BYTE>& bytes)
{
    TxViewPlace place;
    // Must come before the resize, which would cut a longer block to 44 bytes and let it be read.
    if (bytes.size() > kPlacementBytes)
        return place;
    std::vector<BYTE> padded = bytes;
    padded.resize(kPlacementBytes, 0);
    const int32_t show = longAt(padded, 8);
    // Any other show command counts as normal, including the 0 that an empty block gives.
    place.show = show == kShowMaximised   ? TxViewPlace::Maximised
                 : show == kShowMinimised ? TxViewPlace::Minimised
                                          : TxViewPlace::Normal;
    place.x = longAt(padded, 28);
    place.y = longAt(padded, 32);
    place.width = longAt(padded, 36) - place.x;
    place.height = longAt(padded, 40) - place.y;
    return place;
}

void TxSaveViewPlacements(CTxSettingsStore& store, const std::wstring& section,
                          const std::vector<TxViewPlacementRecord>& records)
{
    const std::wstring key = placementKey(section);
    store.PutInt(key, L"Txview", static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        const std::array<BYTE, kPlacementBytes> bytes = TxPlacementBytes(records[i].place);
        store.PutBinary(key, valueName(L"TxviewPlacement", i), {bytes.begin(), bytes.end()});
        store.PutInt(key, valueName(L"TxviewPlane", i), static_cast<int>(records[i].plane));
        store.PutInt(key, valueName(L"TxviewShowElm", i), static_cast<int>(records[i].dispFlags & kPlacementDispMask));
    }
    // the views of a longer earlier session are not taken for views of this one
    for (size_t i = records.size(); i < kMaxPlacements; ++i)
        for (const wchar_t* name : {L"TxviewPlacement", L"TxviewPlane", L"TxviewShowElm"})
            store.Remove(key, valueName(name, i));
}

std::vector<TxViewPlacementRecord> TxLoadViewPlacements(const CTxSettingsStore& store, const std::wstring& section)
{
    const std::wstring key = placementKey(section);
    int count = 0;
    if (!store.GetInt(key, L"Txview", &count))
        return {};
    // A negative count becomes 0 before the conversion to size_t, where -1 would turn into a huge
    // number and be clamped to six records. A count of 9 gives six.
    std::vector<TxViewPlacementRecord> records(std::clamp<size_t>(static_cast<size_t>(std::max(count, 0)), 0, kMaxPlacements));
    for (size_t i = 0; i < records.size(); ++i) {
        std::vector<BYTE> bytes;
        store.GetBinary(key, valueName(L"TxviewPlacement", i), &bytes);
        records[i].place = TxPlacementFromBytes(bytes);
        // These values stand for a view stored without its plane or flags.
        int plane = -1, flags = kPlacementDispMissing;
        store.GetInt(key, valueName(L"TxviewPlane", i), &plane);
        store.GetInt(key, valueName(L"TxviewShowElm", i), &flags);
        records[i].plane = plane;
        records[i].dispFlags = flags;
    }
    return records;
}
