// Holders: the numbered and named tool holders of a magazine, their derived sizes,
// combined holders (a stack of numbered holders) and the holder data block.
#pragma once
#include <cstdint>
#include <vector>

#include "txl_types.h"

struct tagToolMagazine;
struct tagHolderList;
struct tagToolList;

constexpr int kTxlHolderValues = 82;
constexpr int kTxlHolderRadii = 41;
constexpr int kTxlCombineMembers = 8;

// The member list of a combined holder; member ids are looked up in *holderListHead.
class TXL_API CTxlHolderCombine {
public:
    struct Member {
        int32_t holderId;
        double memberLength;
    };
    explicit CTxlHolderCombine(tagHolderList** head) : holderListHead(head) {}
    virtual ~CTxlHolderCombine() = default;

    // The outline of the stacked members as (radius, height) values and their corner
    // radii, the last member at the tool end. False when nothing could be stacked.
    bool MakeOutline(std::vector<double>* values, std::vector<double>* radii) const;

    std::vector<Member> members;
    tagHolderList** holderListHead;
};

struct tagHolderList {
    tagHolderList* next;
    int32_t id;          // 0 to 99,999,999; -2 for a named holder
    int32_t kind;
    int32_t valueCount;  // 0: the holder is not defined
    double dia;
    double maxDia;
    double length;
    double values[kTxlHolderValues];
    double radii[kTxlHolderRadii];
    wchar_t comment[64];
    wchar_t name[128];
    CTxlHolderCombine* combine; // owned, COMBINE_HOLDER only
};

// A holder definition as the engine's dialogs and libraries keep it.
struct tagHolderData {
    int32_t kind;
    double maxDia;
    double length;
    int32_t valueCount;
    double* values; // owned array of valueCount doubles
    wchar_t comment[64];
    int16_t bad;    // 1 when a library line named an unknown holder kind
};

// A corner of an outline in (radius, height); a non-zero arc radius makes the edge from the
// corner before an arc (negative: clockwise).
struct TxlOutlinePoint {
    double r, z, arcRadius;
};
// The outline a holder shows above its tool, heights from the tool's top: the tool's bush
// first when it has one, then the holder raised by the bush's length, so that the holder
// sits where it is mounted. Empty for a holder kind without an outline of its own.
TXL_API std::vector<TxlOutlinePoint> txlMountedHolderOutline(const tagHolderList& holder, const tagToolList* tool);

TXL_API tagHolderList* txlMallocNewHolderList();
TXL_API bool txlSetTypeHolderList(tagHolderList* holder, tagToolMagazine* magazine, long kind);
TXL_API tagHolderList* txlFreeHolderList(tagHolderList* head);
TXL_API tagHolderList* txlDeleteHolderList(tagHolderList* head, tagHolderList* holder);
TXL_API tagHolderList* txlGetHolderList(tagToolMagazine* magazine, long id);
TXL_API tagHolderList* txlGetHolder(tagHolderList* head, long id);
TXL_API tagHolderList* txlGetMasterHolderList(tagToolMagazine* magazine, long id);
TXL_API tagHolderList* txlGetMasterHolder(tagToolMagazine* magazine, const wchar_t* name);
TXL_API int txlExistHolder(tagToolMagazine* magazine, long id);
TXL_API void txlResetAllHolder(tagToolMagazine* magazine);
TXL_API void txlResetHolder(tagToolMagazine* magazine, long id);
TXL_API void txlReturnHolderLength(tagHolderList* holder);
TXL_API void txlReturnHolderDia(tagHolderList* holder);
TXL_API void txlSortHolderList(tagHolderList** head);
TXL_API int txlIsIncludedHolderID(const tagHolderList* a, const tagHolderList* b);
TXL_API long txlVerifyCombineHolder(tagToolMagazine* magazine, long id, bool refreshLengths);
TXL_API long txlGetToolHolderMinMax(tagToolMagazine* magazine, tagMinMax3* box, long undercut, double pitch);
TXL_API long txlDrawHolderOutline(tagHolderList* holder, double z);
TXL_API long txlGetMinMaxHolderOutline(tagHolderList* holder, double z, txpos* min, txpos* max);
TXL_API long txlSetHolderParam(tagHolderData* data, long kind, const double* values, long count);
TXL_API long txlUpdateHolderData(tagHolderData* data);
