// Message definition table, built once from its groups: each group gives a category,
// the adjustable bit, the setting, the record flags and the number ranges it holds.
#include "core/message_defs.h"

#include <algorithm>

namespace {

// Expands compact number ranges into one flat row per message number and packs a group's shared
// properties into a single attribute word. The table is built and sorted at the first
// msgDefinitions call and then stays in memory, so pointers to its rows hold while nobody resizes
// it. Lookups see just the first g_activeRows rows. That count starts at 0, so msgFindDefinition
// returns null for any number until msgSetActiveRowCount raises it.
enum Setting : uint32_t { kOff = 0, kWarn = 1, kErr = 2 };

// Both ends belong to the range: {-2, -12} yields eleven rows, {-100, -100} yields one. With
// `from` below `to` it would yield none.
struct Range {
    int32_t from; // the range runs from `from` down to `to`
    int32_t to;
};

struct Group {
    int32_t category;
    bool adjustable;
    Setting setting;
    uint32_t recordFlags;
    std::vector<Range> ranges;
};

const std::vector<Group>& groups()
{
    static const std::vector<Group> table = {
        {0, false, kErr, 0,
         {{-2, -12}, {-100, -100}, {-200, -200}, {-300, -300}, {-1001, -1005}, {-1007, -1007},
          {-1020, -1020}, {-1026, -1026}, {-1050, -1052}, {-1100, -1108}, {-1121, -1161}, {-1170, -1173},
          {-1200, -1205}, {-1300, -1301}, {-1400, -1406}, {-1410, -1417}, {-1500, -1500},
          {-1600, -1603}, {-1650, -1650}, {-1700, -1701}, {-1705, -1707}, {-1750, -1750},
          {-1800, -1804}, {-1806, -1807}, {-1940, -1940}, {-1950, -1951}, {-1960, -1966},
          {-1984, -1999}, {-3000, -3000}, {-3003, -3003}, {-3005, -3007}, {-3050, -3050},
          {-3100, -3116}, {-3151, -3156}, {-3200, -3202},
          {-3900, -3901}, {-3904, -3921}, {-3930, -3930}, {-3932, -3937},
          {-3991, -3992}, {-3994, -3994}, {-7001, -7006}, {-7008, -7014}, {-7016, -7017},
          {-7099, -7099}, {-7901, -7907}, {-7909, -7909}, {-9996, -9999}, {-21001, -21006},
          {-21101, -21102}, {-22001, -22007}, {-23001, -23012}}},
        {kCategoryFatal, false, kErr, 0, {{-1000, -1000}, {-9001, -9006}}},
        {kCategoryNcProgram, false, kErr, 0,
         {{-2001, -2044}, {-2050, -2062}, {-2070, -2073}, {-2080, -2081}, {-2083, -2089},
          {-2095, -2100}, {-2500, -2536}}},
        {0, false, kWarn, 0,
         {{-301, -301}, {-1027, -1027}, {-1805, -1805}, {-3001, -3002}, {-3004, -3004}, {-3950, -3950},
          {-3990, -3990}, {-3993, -3993}, {-3995, -3998}, {-7015, -7015}, {-7020, -7020},
          {-7908, -7908}, {-22501, -22504}, {-23501, -23506}}},
        {1, true, kErr, 1,
         {{-5000, -5002}, {-5004, -5005}, {-5012, -5012}, {-5048, -5048}}},
        {1, true, kErr, 0,
         {{-5003, -5003}, {-5006, -5008}, {-5010, -5011}, {-5013, -5013}, {-5020, -5022},
          {-5030, -5031}, {-5040, -5047}, {-5049, -5056}}},
        {1, true, kWarn, 0, {{-5100, -5102}, {-5110, -5111}, {-5140, -5140}}},
        {2, true, kErr, 0, {{-6003, -6004}, {-6026, -6027}}},
        {2, true, kWarn, 0,
         {{-2082, -2082}, {-6000, -6002}, {-6005, -6007}, {-6010, -6014}, {-6020, -6021}}},
        {2, true, kOff, 0, {{-6022, -6025}}},
    };
    return table;
}

std::vector<MessageDefinition> buildTable()
{
    std::vector<MessageDefinition> rows;
    for (const Group& g : groups()) {
        // The setting goes in twice, as the current value in bits 0-3 and as the default in bits
        // 4-7. An adjustable error of category 1 with record flags 1 gives 0x2 | 0x20 | 0x100 |
        // 0x01000000 | 0x80000000 = 0x81000122.
        const uint32_t attr = g.setting | (g.setting << kAttrDefaultShift) | (g.recordFlags << 8) |
                              (static_cast<uint32_t>(g.category) << 24) |
                              (g.adjustable ? kAttrAdjustable : 0u);
        for (const Range& r : g.ranges)
            for (int32_t n = r.from; n >= r.to; --n)
                rows.push_back({n, attr, -1, -1, -1});
    }
    // The groups interleave: -301 is in a later group than -1001 but must come before it. Sorting
    // lets the groups be listed in any order.
    std::sort(rows.begin(), rows.end(),
              [](const MessageDefinition& a, const MessageDefinition& b) { return a.number > b.number; });
    return rows;
}

int g_activeRows = 0;

} // namespace

std::vector<MessageDefinition>& msgDefinitions()
{
    static std::vector<MessageDefinition> table = buildTable();
    return table;
}

int msgActiveRowCount() { return g_activeRows; }

void msgSetActiveRowCount(int count)
{
    // msgFindDefinition indexes the rows up to this count without a check of its own, so it must
    // stay within the table: -5 becomes 0, and a count that is too large becomes the table size.
    g_activeRows = std::clamp(count, 0, static_cast<int>(msgDefinitions().size()));
}

MessageDefinition* msgFindDefinition(long number)
{
    auto& rows = msgDefinitions();
    for (int i = 0; i < g_activeRows; ++i)
        if (rows[i].number == number)
            return &rows[i];
    return nullptr;
}
