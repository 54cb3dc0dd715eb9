// The tool magazine: creation and destruction, finding records, record-list upkeep and
// the "TDHP" order, stations, and the kind tests of records.
#include <cmath>
#include <cwchar>
#include <new>
#include <vector>

#include "sl_matrix.h"
#include "txl_formulas.h"
#include "txl_magazine.h"
#include "win_string.h"

// Keeps a magazine as singly linked lists whose heads sit in tagToolMagazine. The magazine owns
// its records, holders, errors and stations, and txlDestroyToolMagazine frees them all. A station
// only borrows a record of the tool list, so removing a station leaves the record alone. Functions
// that delete or sort records take a list head and return the new one, which the caller must store
// back.
tagToolMagazine* txlCreateToolMagazine()
{
    return new (std::nothrow) tagToolMagazine{};
}

ID_List* txlFreeErrorTool(ID_List* list)
{
    while (list) {
        // The link is read before the delete, since it is gone with the node.
        ID_List* next = list->next;
        delete list;
        list = next;
    }
    return nullptr;
}

tagToolMagazine* txlDestroyToolMagazine(tagToolMagazine* magazine)
{
    if (!magazine)
        return nullptr;
    // The lists go first because their heads are read from the magazine. The null result lets a
    // caller clear its pointer in the same statement.
    txlFreeErrorTool(magazine->errorList);
    txlFreeToolList(magazine->toolList);
    txlFreeHolderList(magazine->holderList);
    txlFreeHolderList(magazine->masterHolderList);
    txlAllDeleteToolStation(magazine);
    delete magazine;
    return nullptr;
}

void txlSetUserProcToolMagazine(tagToolMagazine* magazine, TxlReadProc readProc, TxlWriteProc writeProc)
{
    if (!magazine)
        return;
    magazine->readProc = readProc;
    magazine->writeProc = writeProc;
}

tagToolList* txlExistToolList(tagToolMagazine* magazine, long number, wchar_t letter)
{
    if (!magazine)
        return nullptr;
    // Number and letter must both match, as T, D, H and P records may share a number. The first
    // match in list order wins.
    for (tagToolList* record = magazine->toolList; record; record = record->next)
        if (record->number == number && record->letter == letter)
            return record;
    return nullptr;
}

tagToolList* txlGetToolAttr(tagToolMagazine* magazine, long number)
{
    tagToolList* record = txlExistToolList(magazine, number, L'T');
    if (record)
        record->inUse = 1;
    return record;
}

tagToolList* txlGetToolAttrByComment(tagToolMagazine* magazine, const wchar_t* text)
{
    if (!magazine || !text || !text[0])
        return nullptr;
    // Only T records are compared, by exact and case-sensitive text, and the match is not marked
    // as used.
    for (tagToolList* record = magazine->toolList; record; record = record->next)
        if (record->letter == L'T' && std::wcscmp(record->comment, text) == 0)
            return record;
    return nullptr;
}

tagToolList* txlGetToolList(tagToolMagazine* magazine, long number, wchar_t letter)
{
    if (!magazine)
        return nullptr;
    // The search starts from the stations, not from the magazine's tool list, and follows the
    // links onward from each station's record. A record that no station leads to is not found.
    for (tagToolStation* station = magazine->stationList; station; station = station->next)
        for (tagToolList* record = station->tool; record; record = record->next)
            if (record->number == number && record->letter == letter)
                return record;
    return nullptr;
}

tagToolList* txlMallocNewToolList()
{
    return new (std::nothrow) tagToolList();
}

tagToolList* txlFreeToolList(tagToolList* head)
{
    while (head) {
        tagToolList* next = head->next;
        delete head;
        head = next;
    }
    return nullptr;
}

tagToolList* txlDeleteToolList(tagToolList* head, tagToolList* record)
{
    if (!head || !record)
        return head;
    // Deleting the first record changes the head, so the caller must keep the returned pointer.
    if (head == record) {
        tagToolList* next = head->next;
        delete record;
        return next;
    }
    // A record that is not in the list is neither unlinked nor freed, and the head comes back
    // unchanged.
    for (tagToolList* before = head; before->next; before = before->next) {
        if (before->next == record) {
            before->next = record->next;
            delete record;
            break;
        }
    }
    return head;
}

namespace {

// Bubble sort that swaps neighbours only when the later one is strictly smaller, so
// equal keys keep their order.
template <typename Less>
void StableBubbleSort(std::vector<tagToolList*>& records, Less less)
{
    // Each pass moves the largest remaining key to the end, so the next pass can stop one earlier.
    // Writing pass + 1 < size() avoids the unsigned underflow of size() - 1 for an empty vector.
    for (size_t pass = 0; pass + 1 < records.size(); ++pass)
        for (size_t i = 0; i + 1 < records.size() - pass; ++i)
            if (less(records[i + 1], records[i]))
                std::swap(records[i], records[i + 1]);
}

} // namespace

tagToolList* txlSortToolList(tagToolList* head)
{
    std::vector<tagToolList*> numberedTools, namedTools, byLetter[3];
    const wchar_t otherLetters[3] = {L'D', L'H', L'P'};
    for (tagToolList* record = head; record; record = record->next) {
        // T records numbered -2 are ordered by name and follow the numbered ones. For example H1,
        // T-2 "b", D3, T7, T2 becomes T2, T7, T-2 "b", D3, H1.
        if (record->letter == L'T') {
            (record->number == -2 ? namedTools : numberedTools).push_back(record);
            continue;
        }
        for (int l = 0; l < 3; ++l)
            if (record->letter == otherLetters[l])
                byLetter[l].push_back(record);
    }
    auto byNumber = [](const tagToolList* a, const tagToolList* b) { return a->number < b->number; };
    auto byName = [](const tagToolList* a, const tagToolList* b) { return lstrcmpW(a->name, b->name) < 0; };
    StableBubbleSort(numberedTools, byNumber);
    StableBubbleSort(namedTools, byName);
    std::vector<tagToolList*> order(numberedTools);
    order.insert(order.end(), namedTools.begin(), namedTools.end());
    for (auto& group : byLetter) {
        StableBubbleSort(group, byNumber);
        order.insert(order.end(), group.begin(), group.end());
    }
    if (order.empty())
        return nullptr;
    // The existing nodes are relinked in place, so pointers to records stay valid, but the old
    // head may now stand anywhere in the list.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        order[i]->next = order[i + 1];
    // The last record may still carry a link from the old order, which could close the list into a
    // loop.
    order.back()->next = nullptr;
    return order.front();
}

tagToolStation* txlGetToolStation(tagToolMagazine* magazine, long number)
{
    if (!magazine)
        return nullptr;
    for (tagToolStation* station = magazine->stationList; station; station = station->next)
        if (station->number == number)
            return station;
    return nullptr;
}

tagToolStation* txlAddToolStation(tagToolMagazine* magazine, long number)
{
    if (!magazine)
        return nullptr;
    // Station numbers stay unique: adding one that exists returns that station with its tool
    // untouched.
    if (tagToolStation* existing = txlGetToolStation(magazine, number))
        return existing;
    tagToolStation* station = new (std::nothrow) tagToolStation{};
    if (!station)
        return nullptr;
    station->number = static_cast<int32_t>(number);
    // New stations go to the front, so adding 1 and then 2 lists 2 before 1.
    station->next = magazine->stationList;
    magazine->stationList = station;
    return station;
}

long txlDeleteToolStation(tagToolMagazine* magazine, long number)
{
    if (!magazine)
        return kTxlErrArgument;
    // Walking the address of each link lets the first station be removed like any other, without a
    // special case. An unknown number also ends in kTxlOk.
    for (tagToolStation** link = &magazine->stationList; *link; link = &(*link)->next) {
        if ((*link)->number == number) {
            tagToolStation* station = *link;
            *link = station->next;
            delete station;
            break;
        }
    }
    return kTxlOk;
}

long txlAllDeleteToolStation(tagToolMagazine* magazine)
{
    if (!magazine)
        return kTxlErrArgument;
    while (tagToolStation* station = magazine->stationList) {
        // The head moves on before the delete, so the magazine never points at a freed station.
        magazine->stationList = station->next;
        delete station;
    }
    return kTxlOk;
}

long txlSetStationToollist(tagToolMagazine* magazine, long stationNumber, long toolNumber)
{
    tagToolStation* station = txlGetToolStation(magazine, stationNumber);
    if (!station)
        return kTxlErrArgument;
    // The station stores a pointer to the magazine's own T record, not a copy. With an unknown
    // tool number it keeps its former tool, and the result is still kTxlOk.
    if (tagToolList* record = txlExistToolList(magazine, toolNumber, L'T'))
        station->tool = record;
    return kTxlOk;
}

long txlSetStationAttachment(tagToolMagazine* magazine, long stationNumber, long)
{
    return txlGetToolStation(magazine, stationNumber) ? kTxlOk : kTxlErrArgument;
}

wchar_t txlIsMillTool(const tagToolList* record)
{
    return record && record->kind >= kFirstMillKind ? 1 : 0;
}

long txlIsTurnTool(const tagToolList* record)
{
    return record && record->kind >= kFirstBiteKind && record->kind <= kLastBiteKind ? 1 : 0;
}

long txlGetTaperMillType(const tagToolList* record)
{
    // The record must not be null. A radius param3 of practically zero means a flat end, whatever
    // the angle.
    if (std::fabs(record->param3) <= 0.0001)
        return kToolFlatTaper;
    const double ball = slRoundNum(txlGetTaperBallDia(record->param1, record->param3), -4);
    const double dia = slRoundNum(record->dia, -4);
    // Both diameters are compared in whole ten-thousandths after the same rounding, so
    // floating-point noise cannot decide the kind. With param3 = 3 and param1 = 30 the ball
    // diameter is 3.4641: a dia of 4 leaves a flat and gives kToolTapered, while a dia of 3.4641
    // gives kToolBallTaper.
    const long ballUnits = static_cast<long>(ball * 10000.0);
    const long diaUnits = static_cast<long>(dia * 10000.0);
    return diaUnits > ballUnits ? kToolTapered : kToolBallTaper;
}
