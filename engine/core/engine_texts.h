// The engine's own string table: the wording of its messages, information formats and
// status labels, registered at start-up when the host brings no language tables.
#pragma once
#include "gui_types.h"

const trxConstLanguageTag* engGuiTexts();
long engGuiTextCount();
// Message texts by message number, in the order of the definition table (-2 first): the
// engine's own rows and those other libraries added.
const trxConstLanguageTag* engMessageTexts();
long engMessageTextCount();
// The engine's own rows only.
const trxConstLanguageTag* engOwnMessageTexts();
long engOwnMessageTextCount();
// Adds another library's rows (negative numbers the engine's table lacks); the rows are
// kept by pointer, so they must live as long as the engine.
void engAddMessageTexts(const trxConstLanguageTag* rows, long count);
const trxConstLanguageTag* engMessageInfoTexts();
long engMessageInfoTextCount();
// Words for a library's own status that is no message number but reaches a report as its
// cause; null when there are none.
const wchar_t* engInnerStatusText(long status);

// GUI text ids the engine core uses.
constexpr long kTextPositionMinimum = 9021;
constexpr long kTextPositionMaximum = 9022;
constexpr long kTextFormulaCheckEnd = 9400;
constexpr long kTextPreScanBlockLimit = 9401;
constexpr long kTextPreScanStopped = 9402;
constexpr long kTextProgramStop = 9403;
constexpr long kTextPreScanErrorLimit = 9405;
constexpr long kTextStatusLabelBase = 1100; // + item index: default label of a status item
