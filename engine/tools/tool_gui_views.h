// The row builders of the tool views that the holder combination and the tool library
// share with the channels' views.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct tagToolViewItem;
struct tagToolView;
struct tagHolderList;
struct tagAttachList;
class tagToolList;

void toolViewCopyText(char16_t* to, size_t chars, const wchar_t* from);
std::wstring toolViewText(const char16_t* text);
void toolViewFreeRows(tagToolViewItem* row);
// Links the rows into the view in this order.
void toolViewRelink(tagToolView& view, const std::vector<tagToolViewItem*>& rows);
// Inserts by letter: 'S' 0, 'T' 1, 'Q' 2, 'L' 3, 'R' 4, any other 5.
int toolViewLetterClass(int32_t letter);
// Kind codes of rows: tools by kind (tapers by their taper type), attachments by kind word.
int32_t toolViewKindCode(const tagToolList& tool);
int32_t toolViewAttachKindCode(int32_t kind);
void toolViewFillHolderRow(tagToolViewItem& row, const tagHolderList& holder);
void toolViewFillAttachmentRow(tagToolViewItem& row, const tagAttachList& attachment);
// Frees the views of all channels (engine tear-down).
void toolViewFreeAll();
