// Argument transfer of macro calls: letters A-H and L-Z by the argument table, and I, J, K
// as up to ten repeated sets filling #4 to #33 in the order the words were written.
#include "macro/macro_call_args.h"

#include <algorithm>
#include <cmath>

#include "macro/cnc_controller.h"
#include "macro/macro_values.h"
#include "ncdata/block_words.h"

namespace {

std::array<MacroLocalRecord, kWorkingLocals> g_working;
constexpr int kNoOrder = 256;
constexpr int kArgumentSets = 10;

int letterIndex(wchar_t letter) { return letter - L'A'; }

double scaled(const BlockWord& w, const MacroArgEntry& e) { return w.hasPoint ? w.value : w.value * e.scale; }

void store(int variable, const BlockWord& w, const MacroArgEntry& e)
{
    MacroLocalRecord& r = g_working[static_cast<size_t>(variable)];
    r.value = scaled(w, e);
    r.defined = 1;
    r.order = w.order;
}

// The first usable occurrence of a letter for local n (see the modal-call exception).
void transferLetter(const BlockWordTable& words, wchar_t letter, const MacroArgEntry& e, int32_t modalCalls)
{
    if (e.variable <= 0 || e.variable >= kWorkingLocals)
        return;
    const MacroLocalRecord& local = g_working[static_cast<size_t>(e.variable)];
    for (const BlockWord* w = &words.at(letter); w && w->present == 1; w = w->next) {
        if (w->order < 0)
            continue;
        if (w->order > local.order || (w->order == local.order && modalCalls > 0)) {
            store(e.variable, *w, e);
            return;
        }
    }
}

struct SetCursor {
    const BlockWord* word;
    int order() const { return word && word->present == 1 ? word->order : kNoOrder; }
    void advance() { word = word ? word->next : nullptr; }
};

// One letter of an I/J/K set: taken when written before the other two letters' current words.
void transferSetLetter(SetCursor& self, int otherA, int otherB, int variable, const MacroArgEntry& e)
{
    const int f = self.order();
    if (f == kNoOrder || f >= otherA || f >= otherB)
        return;
    if (g_working[static_cast<size_t>(variable)].order < f)
        store(variable, *self.word, e);
    self.advance();
}

void handOver()
{
    CNC* object = cncGetClassObject();
    for (int n = 0; n < kWorkingLocals; ++n) {
        const MacroLocalRecord& r = g_working[static_cast<size_t>(n)];
        if (!r.defined)
            continue;
        vardats v = vardatsNumber(r.value);
        if (object && object->WriteLocalVariable(&v, n))
            continue;
        if (n >= 1 && n <= kLocalVariableCount)
            ncMacroStore().ncLocalVarTable[n - 1] = v;
    }
}

// Every letter's first usable occurrence, then the I, J, K sets (their values as written
// when the entries' scale is not to be used), handed to the controller.
void transferArguments(const BlockWordTable& words, const std::array<MacroArgEntry, 26>& entries, int32_t modalCalls,
                       bool scaleSets)
{
    g_working.fill(MacroLocalRecord{});
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
        if (letter < L'I' || letter > L'K')
            transferLetter(words, letter, entries[static_cast<size_t>(letterIndex(letter))], modalCalls);
    SetCursor i{&words.at(L'I')}, j{&words.at(L'J')}, k{&words.at(L'K')};
    auto setEntry = [&](wchar_t letter) {
        MacroArgEntry e = entries[static_cast<size_t>(letterIndex(letter))];
        if (!scaleSets)
            e.scale = 1.0;
        return e;
    };
    const MacroArgEntry ei = setEntry(L'I'), ej = setEntry(L'J'), ek = setEntry(L'K');
    for (int set = 0; set < kArgumentSets; ++set) {
        transferSetLetter(i, j.order(), k.order(), 4 + 3 * set, ei);
        transferSetLetter(j, k.order(), i.order(), 5 + 3 * set, ej);
        transferSetLetter(k, i.order(), j.order(), 6 + 3 * set, ek);
    }
    handOver();
}

} // namespace

void CMacroArguments::SetDefaults(std::array<MacroArgEntry, 26>& entries) const
{
    const bool meldas2a = controllerType == 9;
    struct Row {
        wchar_t letter;
        int32_t variable, meldasVariable;
        double scale;
    };
    static const Row rows[] = {
        {L'A', 1, 1, 0.001},   {L'B', 2, 2, 0.001},   {L'C', 3, 3, 0.001},   {L'D', 7, 4, 1.0},
        {L'E', 8, 5, 1.0},     {L'F', 9, 6, 1.0},     {L'H', 11, 8, 1.0},    {L'I', 4, 9, 0.001},
        {L'J', 5, 10, 0.001},  {L'K', 6, 11, 0.001},  {L'M', 13, 13, 1.0},   {L'Q', 17, 17, 0.001},
        {L'R', 18, 18, 0.001}, {L'S', 19, 19, 1.0},   {L'T', 20, 20, 1.0},   {L'U', 21, 21, 0.001},
        {L'V', 22, 22, 0.001}, {L'W', 23, 23, 0.001}, {L'X', 24, 24, 0.001}, {L'Y', 25, 25, 0.001},
        {L'Z', 26, 26, 0.001},
    };
    entries.fill(MacroArgEntry{});
    for (const Row& r : rows)
        entries[static_cast<size_t>(letterIndex(r.letter))] = {meldas2a ? r.meldasVariable : r.variable, 0, r.scale};
}

bool CMacroArguments::ResetArgument(int index)
{
    if (index < 0 || index > 25)
        return false;
    current[static_cast<size_t>(index)] = defaults[static_cast<size_t>(index)];
    return true;
}

void CMacroArguments::Rebuild(int32_t type)
{
    controllerType = type;
    SetDefaults(current);
    defaults = current;
    incrementOverrides.clear();
}

CMacroArguments& ncMacroCallArgs()
{
    static CMacroArguments arguments = [] {
        CMacroArguments a;
        a.Rebuild(0);
        return a;
    }();
    return arguments;
}

const std::array<MacroLocalRecord, kWorkingLocals>& macroWorkingLocals() { return g_working; }

void macroSetCallArgs(const BlockWordTable& words, const std::array<MacroArgEntry, 26>& entries, int32_t modalCalls)
{
    transferArguments(words, entries, modalCalls, true);
}

void macroSetCallArgsFirst(const BlockWordTable& words, const std::array<MacroArgEntry, 26>& entries)
{
    transferArguments(words, entries, 0, false);
}

void macroSetCallArgsByLetter(const BlockWordTable& words, const std::array<MacroArgEntry, 26>& entries)
{
    g_working.fill(MacroLocalRecord{});
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
        transferLetter(words, letter, entries[static_cast<size_t>(letterIndex(letter))], 0);
    handOver();
}

void macroSetCallArgsTosnuc(const BlockWordTable& words, const std::array<MacroArgEntry, 26>& entries)
{
    bool keep = false;
    for (const BlockWord* g = &words.at(L'G'); g && g->present; g = g->next)
        for (double code : {72.0, 74.0, 75.0})
            keep = keep || std::fabs(g->value - code) < 1e-10;
    int32_t first = kWorkingLocals, last = 0; // the letter records
    for (const MacroArgEntry& e : entries)
        if (e.variable > 0 && e.variable < kWorkingLocals) {
            first = std::min(first, e.variable);
            last = std::max(last, e.variable);
        }
    if (!keep) {
        for (int32_t n = first; n <= last; ++n)
            g_working[static_cast<size_t>(n)] = MacroLocalRecord{};
        for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
            const int32_t n = entries[static_cast<size_t>(letterIndex(letter))].variable;
            if (n <= 0 || n >= kWorkingLocals)
                continue;
            for (const BlockWord* w = &words.at(letter); w && w->present; w = w->next)
                if (w->order >= 0) {
                    g_working[static_cast<size_t>(n)] = {1, w->value, w->order};
                    break;
                }
        }
    }
    CNC* object = cncGetClassObject();
    auto hand = [&](int32_t n) {
        const MacroLocalRecord& r = g_working[static_cast<size_t>(n)];
        vardats v = vardatsNumber(r.value);
        v.kind = r.defined;
        if (object && object->WriteLocalVariable(&v, n))
            return;
        if (n >= 1 && n <= kLocalVariableCount)
            ncMacroStore().ncLocalVarTable[n - 1] = v;
    };
    for (int32_t n = first; n <= last; ++n)
        hand(n);
    for (int32_t n = 1; n <= 30 && n < first; ++n)
        hand(n);
}
