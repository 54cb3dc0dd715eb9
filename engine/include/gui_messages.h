// Message functions of txengine for the GUI: reading and renumbering the message list,
// the pending-error queue, reporting on the GUI's behalf, locating a message, and the
// adjustable messages of the options page.
#pragma once
#include "gui_types.h"

GUI_API tagMessage* guiGetMessage(long displayNo);
GUI_API long guiGetMessageCount(long kindMask);
// Messages of the kinds reported since the last reset, also those the full list dropped.
GUI_API long guiGetReportedMessageCount(long kindMask);
GUI_API long guiGetMessageTotalCount();
GUI_API long guiResetMessage(long kindMask);
GUI_API long guiSetShowMessMode(long kindMask);

GUI_API long guiGetErrorCount();
GUI_API tagMessage* guiGetError();
GUI_API long guiSetSimErrorDetected(int16_t flag);

GUI_API void guiSetMessage(long code, long cause, long function, long site, long flags, const wchar_t* text);
GUI_API long guiSetMessageStr(const wchar_t* text);
GUI_API long guiSetMessageID(long code, long cause);
GUI_API long guiDbgSetMessage();

GUI_API long guiSetMessageObj(int16_t callerFlag, long displayNo);
GUI_API const wchar_t* guiGetMessageObj(int32_t* kind);
GUI_API long guiSetShowMessPos(long displayNo);
GUI_API long guiHighlightMessageToolPath(long displayNo);

GUI_API void guiGetMessageByErrorNo(long number, wchar_t* buffer, long bufferChars);
GUI_API long guiGetVariableMessAttrCount();
GUI_API long guiGetVariableMessAttr(tagGUIMessAttr* entries, long capacity);
GUI_API long guiSetShowMessCategory(long category);
GUI_API long guiGetMessageAttrStr(long shownIndex, const wchar_t** text);
GUI_API long guiGetMessageAttrInfoStr(long shownIndex, const wchar_t** text);
GUI_API long guiSetMessCurSetting(long number, long setting);
GUI_API void guiSetDefaultMessSetting();

// Names the message log; lines are appended from the next report on.
GUI_API void guiSetLogFileName(const wchar_t* path);

// Told of every error (kMsgError) and warning as the engine reports it, from the thread
// that reports it: its kind, number, words and detail (with its cause's words), and for a message of an NC block the
// program file with the block's line in it (else an empty path and line 0). A null echo
// stops it.
using GuiMessageEcho = void (*)(int32_t kind, long code, const wchar_t* text, const wchar_t* detail,
                                const wchar_t* program, long line);
GUI_API void guiSetMessageEcho(GuiMessageEcho echo);

// Language tables registered by the host (the engine registers its own when none are).
GUI_API void Language_wingui(const trxConstLanguageTag* table, long count);
GUI_API void Language_error(const trxConstLanguageTag* table, long count);
GUI_API long guiInitMessLanguage(const trxConstLanguageTag* table, long count);
GUI_API long guiInitErrorMessLanguage(const trxConstLanguageTag* texts, long textCount,
                                      const trxConstLanguageTag* infos, long infoCount);
// Adds a host library's message texts (numbers the engine's table lacks) to the engine's
// built-in table; the rows are kept by pointer and must live as long as the engine.
GUI_API void guiAddMessageTexts(const trxConstLanguageTag* rows, long count);
