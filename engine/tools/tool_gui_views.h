// The row builders of the tool views that the holder combination and the tool library
// share with the channels' views.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct tagToolViewItem;
struct tagHolderList;
struct tagAttachList;
class tagToolList;

void toolViewCopyText(char16_t* to, size_t chars, const wchar_t* from);
std::wstring toolViewText(const char16_t* text);
void toolViewFreeRows(tagToolViewItem* row);
// Kind codes of rows: tools by kind (tapers by their taper type), attachments by kind word.
int32_t toolViewKindCode(const tagToolList& tool);
int32_t toolViewAttachKindCode(int32_t kind);
void toolViewFillHolderRow(tagToolViewItem& row, const tagHolderList& holder);
void toolViewFillAttachmentRow(tagToolViewItem& row, const tagAttachList& attachment);
// Frees the views of all channels (engine tear-down).
void toolViewFreeAll();
