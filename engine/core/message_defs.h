// The compiled-in table of message definitions: one row per engine message number with
// its attribute word (current and default setting, record flags, category, adjustable).
#pragma once
#include <cstdint>
#include <vector>

struct MessageDefinition {
    int32_t number;
    uint32_t attr;
    int32_t textIndex; // into the registered message texts, -1 until bound
    int32_t infoIndex; // into the registered attribute-info texts, -1 until bound
    int32_t shownIndex; // position among the adjustable messages offered, -1 when not
};

constexpr int kMessageDefinitionCount = 473;

// Attribute word fields.
constexpr uint32_t kAttrWarning = 0x1;
constexpr uint32_t kAttrError = 0x2;
constexpr uint32_t kAttrCurrentMask = 0xF;
constexpr uint32_t kAttrDefaultShift = 4;
constexpr uint32_t kAttrAdjustable = 0x80000000u;
constexpr int32_t kCategoryGeneral = 0;
constexpr int32_t kCategoryNcProgram = 3;
constexpr int32_t kCategoryFatal = 127;

inline int32_t attrCategory(uint32_t attr) { return static_cast<int32_t>((attr >> 24) & 0x7F); }
inline int32_t attrRecordFlags(uint32_t attr) { return static_cast<int32_t>((attr >> 8) & 0xFFFF); }

// All rows in strictly descending order of their numbers.
std::vector<MessageDefinition>& msgDefinitions();
// Rows the reporter searches: 0 until texts are registered, then all of them.
int msgActiveRowCount();
void msgSetActiveRowCount(int count);
// The active row of a number, or null.
MessageDefinition* msgFindDefinition(long number);
