// The HEIDENHAIN controller hook (controller id 25) and the block dispatcher it installs in
// the block-parse slot.
#pragma once
#include <cstdint>

struct InsertedBlock;

long hookHeidenhain(long request, wchar_t* text, void* data, long number, void* word, void* definition, long extra);
// Runs one conversational block; 1 (the run goes on after the block).
long heidBlockDispatch(long request, const wchar_t* text, InsertedBlock& inserted);
// The position just after the block that starts at blockPosition (-1 for none).
int64_t heidNextBlockPosition(int64_t blockPosition);
