// Registered language tables (GUI texts, error texts, message texts, attribute-info
// texts), the two lookups the engine uses, and the engine's own built-in string table.
#pragma once
#include "core/message_defs.h"
#include "gui_messages.h"

// Text of a positive GUI text id; "unknown" when none is registered, null for a
// registered empty text.
const wchar_t* langGetGuiText(long id);
// Registered error text of a message number, or null.
const wchar_t* langGetErrorText(long number);
// Bound message text and attribute-info text of a definition row, or null.
const wchar_t* langMessageText(const MessageDefinition& row);
const wchar_t* langMessageInfo(const MessageDefinition& row);
// Number of adjustable rows counted when message texts were bound.
int langAdjustableCount();
// Registers the engine's own tables unless the host registered message texts already.
void langRegisterBuiltinTexts();
// Adds another library's message texts to the built-in table (rebinding it when it is
// registered already).
void langAddMessageTexts(const trxConstLanguageTag* rows, long count);
// Frees the copied GUI texts (engine end).
void langFreeTexts();

