// The shape kinds a stock or jig can take: for each, its kind button, its shape code, its
// name and the values a user types (name, default and the index of the value among the
// shape block's doubles), or the file kind of a shape read from a file.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "gui_types.h"

struct TxShapeValue {
    const wchar_t* name;  // short name shown beside the value ("D1")
    const wchar_t* label; // what the value is, in words
    double initial;
    int index;            // double index in the shape block
    bool integer;
};

struct TxShapeKind {
    unsigned button;      // the kind's button in the chooser
    int32_t code;
    const wchar_t* name;
    std::span<const TxShapeValue> values; // empty for a file kind
    int fileKind;                         // the file dialog's kind, 0 for none
};

constexpr size_t kMaxShapeValues = 8;

std::span<const TxShapeKind> TxShapeKinds();
// The row of the code, null for a code that is no kind of the chooser.
const TxShapeKind* TxFindShapeKind(int32_t code);
// A kind that is read from a file.
inline bool TxIsFileShape(const TxShapeKind& kind) { return kind.values.empty(); }
