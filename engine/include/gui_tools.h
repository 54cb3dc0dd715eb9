// Exported tool functions of txengine: the tool report of the run and the tool-list
// interface the tool dialogs edit the channels' tool files through. Channels are 0 to 11;
// a channel outside them, or one not in use, gives the function's "nothing" result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gui_types.h"

// Appends the tool report of the run to the run report: eight summary lines, then per
// tool loaded during the run its times, lengths and optimised lengths. 0, or -1 when a
// line could not be written (message -3918).
GUI_API long guiToolReport();

// Tool lists. List types: 3 tools ('T'), 4 radius offsets ('D'), 5 length offsets ('H'),
// 6 P records; an entry of number -2 is found by its name instead.

// The number of tool channels in use.
GUI_API long guiGetTUDCnt();
// Reads the tool file into the channel (adding to its lists when add is set); a null path
// empties the channel's lists. 0, -1 when a check of the loaded tools found something
// (-1149, -1158, -1159), -1154 when holders were missing, or the read's failure (-1988),
// which keeps the channel's lists as they were. A channel not in use: 0, nothing done.
GUI_API int guiLoadTolFile(long channel, const wchar_t* path, long buildView, long add);
// Reads the index-head file into channel 0's attachment list, after taking its mounted
// station off and emptying the list. 0, or the read's first error (negative, reported;
// the records read well stay).
GUI_API int guiLoadIdxFile(const wchar_t* path);
// Writes channel 0's attachment list as the index-head file: 0, or the failure (reported).
GUI_API int guiSaveIdxFile(const wchar_t* path);
// The index-head library the machine definition names (joined with its folder), which a
// machine change loads as the index-head file; empty when it names none.
GUI_API std::wstring guiGetIdxheadLibName();
// Writes the channel's tool file. -2 for a null path; -9998 when writing failed (-1989).
GUI_API int guiSaveTolFile(long channel, const wchar_t* path);
// Moves the current entry: type 1 the first entry, 2 the next one, 3 to 6 the entry of that
// list type with the number (or name). 0 when there is a current entry afterwards, else -1.
GUI_API int guiSetNextToolItem(long channel, long type, long number, const wchar_t* name);
// -1 when the entry exists, 0 otherwise.
GUI_API int guiExistToollist(long channel, long type, long number, const wchar_t* name);
// Makes the entry current: an existing one reset to a default entry in its place, else a
// new one at the head of the list. 0, or -1 (-1146, -1147 when no memory is left).
GUI_API int guiAddToollist(long channel, long type, long number, const wchar_t* name);
// Sorts the channel's tool, holder and attachment lists.
GUI_API void guiSortToollist(long channel);
// A walk over the entries of one letter by ascending number: mode 0 starts it at the
// first (1, or 0 when there is none), mode 1 moves to the next (1 while there is one of
// the letter, else 0).
GUI_API int guiSetSortToolList(long channel, long mode, wchar_t letter);
// The highest offset number the dialogs accept.
GUI_API unsigned long guiGetMaxOffset();
// The H offset value of channel 0's H entry with the number; false when there is none.
GUI_API bool guiGetLengthOffsetValue(long number, double* value);

// The parameter exchange of the current entry: one bit of the field mask per group of
// values. Built groups: 0 number and name, 1 kind (90013 and 90014 stored as 90004 and
// told apart again by their dimensions), 2 comment, 3 cut colour (0 to 119), 7 C value,
// 8 holder, 9 B flag, 10 attachment, 18 and 19 cut volume (ints[16] its percentage in
// hundredths), 20 D and 21 H offset values, 23 letter, 25 (get only) milling tool,
// 27 (get only) diameter, 31 initial tool orientation. -1 without a current entry or
// block. The setter with mask 0 commits the entry: a D, H or P entry reaches the
// interpreter's offset tables.
GUI_API int guiSetCurToollistData(uint32_t mask, tagGUIPackParams* block, double* points,
                                  std::vector<double>* tipValues, std::vector<double>* shankValues);
// Fills the chosen groups; leadInts[0], [1], [2], [3] and [5] count what was filled.
GUI_API int guiGetCurToollistData(uint32_t mask, tagGUIPackParams* block, double* points,
                                  std::vector<double>* tipValues, std::vector<double>* shankValues);
// The preview tool: the setter's groups written into it; nothing is committed.
GUI_API void guiSetPreviewToolParam(uint32_t mask, tagGUIPackParams* block, double* points,
                                    std::vector<double>* tipValues, std::vector<double>* shankValues);

// Tool views: a channel's tools, holders, attachments and offsets as one flat list the GUI
// reads in place. Row flags: the groups below, 0x100000 shown, 0x200000 marked for
// deletion, 0x10000 a face mill.
constexpr uint32_t kViewFaceMill = 0x10000, kViewShown = 0x100000, kViewMarked = 0x200000;
constexpr uint32_t kViewMill = 0x1000000, kViewInsert = 0x2000000, kViewTools = 0x3000000;
constexpr uint32_t kViewHolder = 0x4000000, kViewD = 0x8000000, kViewH = 0x10000000, kViewP = 0x20000000;
constexpr uint32_t kViewAttachment = 0x40000000, kViewTurnAttachment = 0x80000000, kViewAttachments = 0xC0000000;

// One row; its byte layout is fixed (512 bytes), the GUI reads the fields where they are.
struct tagToolViewItem {
    int32_t number;      // -2 for a tool named by text
    int32_t kindCode;    // 0-16 milling, 17-29 inserts, 30-35 holders, 36 D, 37 H, 38 P, 39-47 attachments
    uint32_t flags;
    char16_t text[64];   // comment, holder or attachment name
    char16_t name[128];  // the name of a tool numbered -2
    int32_t colour;
    int32_t holderNumber;
    int32_t angleClass;
    double totalLength;
    double size1;
    double size2;
    double size3;
    int32_t tipType;
    int32_t hand;
    int32_t letterClass;
    double offsetValue;
    int32_t pValues[9];
    uint8_t faceMillCheck;
    uint8_t unsupported;
    tagToolViewItem* next;
};
static_assert(sizeof(tagToolViewItem) == 512);
static_assert(offsetof(tagToolViewItem, text) == 12);
static_assert(offsetof(tagToolViewItem, name) == 140);
static_assert(offsetof(tagToolViewItem, colour) == 396);
static_assert(offsetof(tagToolViewItem, totalLength) == 408);
static_assert(offsetof(tagToolViewItem, tipType) == 440);
static_assert(offsetof(tagToolViewItem, offsetValue) == 456);
static_assert(offsetof(tagToolViewItem, pValues) == 464);
static_assert(offsetof(tagToolViewItem, faceMillCheck) == 500);
static_assert(offsetof(tagToolViewItem, next) == 504);

struct tagToolView {
    int32_t rowCount;
    int32_t shownCount;
    tagToolViewItem* first;
};

// Builds the channel's view anew (rows grouped tools, holders, attachments, D, H, P, each
// by number); null when it cannot be made.
GUI_API tagToolView* guiTool_CreateView(long channel);
GUI_API tagToolView* guiTool_GetView(long channel);
GUI_API void guiTool_FreeView();
// Shows the rows of the groups in the mask, hides the others.
GUI_API void guiTool_SetViewShowMode(long channel, uint32_t groups);
// Marks the row for deletion when flags hold 0x200000.
GUI_API void guiTool_SetFlags(tagToolViewItem* row, uint32_t flags);
// Deletes the entries of the marked rows; the view is left as it is.
GUI_API void guiTool_Delete(long channel);
// Exchanges the numbers a and b of the channel's tools, in the view and the tool list.
GUI_API void guiTool_Switch(long channel, long a, long b);
GUI_API void guiSortViewItem(long channel);

// Drill values the dialog derives: ids 1 and 58 the edge length of the point angle, 3 the
// point angle of the edge length; 0 for any other id.
GUI_API double guiUpdateDrillParam(long id, double diameter, double angle, double edgeLength, double length);
// The defaults of the optimisation group (bit 12) of the exchange.
GUI_API void guiGetOptimParams(tagGUIPackParams* block);
// Drops the current entry's solid: 0, -1 without a current entry.
GUI_API int guiInitCurToollistData();
// 1 or 0 into out: whether the current entry is a milling tool; -1 without one or out.
GUI_API int guiGetCurToolIsMill(wchar_t* out);
// The 75 user parameter records (the tool file's U lines 1 to 75) and the defaults by tool
// kind and parameter id; -1 for an index, kind or id that has none.
GUI_API int guiResetToolDefineParams();
GUI_API int guiGetToolDefineParams(long index, wchar_t* flag, double** values);
GUI_API int guiSetToolDefineParams(long index, const double* values);
GUI_API int guiGetToolDefaultParams(long kind, long id, double* value);
GUI_API int guiSetToolDefaultParams(long kind, long id, double value);

// Holders of a channel: an engine-wide cursor on one holder, like the tool entries'.
struct tagHolderList;
// Type 1 the first holder, 2 the next one, 3 the holder with the number: 0 when there is
// a current holder afterwards, else -1.
GUI_API int guiSetNextHolderItem(long channel, long type, long number);
// -1 when the holder exists, 0 otherwise.
GUI_API int guiExistHolderlist(long channel, long number);
// Makes the holder current, a new one at the head of the list when there is none: 0, or -1
// (-1144) when none can be made.
GUI_API int guiAddHolderlist(long channel, long number);
// 0 when the default holder 0 exists, else -1.
GUI_API int guiCheckDefaultHolderlist(long channel);
// Adds the default holder 0 (STD_HOLDER 40 x 100) when it is missing.
GUI_API long guiCheckDefaultHolder(long channel);
// Holder groups: 0 number, 1 kind, 2 dimensions by the kind in ints[3], 3 name, and get
// only 4 diameter, 5 length, 6 largest diameter. Mask 0 commits for channel ints[0].
GUI_API int guiSetCurHolderlistData(long channel, uint32_t mask, tagGUIPackParams* block, double* points);
GUI_API int guiGetCurHolderlistData(uint32_t mask, tagGUIPackParams* block, double* points);
// Writes the parts edited in the combined-holder editor into the current holder.
GUI_API int guiSetCurCombineHolderlistData();
// A walk over the holders by ascending number: mode 0 starts, mode 1 moves on; 1 while
// there is a current holder.
GUI_API int guiSetSortHolderList(long channel, long mode);
// Drops the solids of the tools that use the holder, directly or in a combined holder.
GUI_API void guiInitHolderShape(long channel, long number);
// -1 when some tool's holder was missing and holder 0 took its place, else 0.
GUI_API long guiTool_CheckAllExistHolder(long channel);

// The combined-holder editor (one for the engine).
class GUI_API CHolderCombine {
public:
    struct HolderCombineParam {
        long rowIndex; // -1 when the part's holder is not among the rows
        double value;
    };
    static CHolderCombine& GetInstance();
    ~CHolderCombine();
    CHolderCombine(const CHolderCombine&) = delete;
    CHolderCombine& operator=(const CHolderCombine&) = delete;

    void Init(long channel);
    void Term();
    int IsEnable() const { return enabled_; }
    tagToolViewItem* Get(long i) const;
    HolderCombineParam* GetParam(long i);
    long GetHolderCount() const { return static_cast<long>(rows_.size()); }
    long GetParamCount() const { return static_cast<long>(params_.size()); }
    void SetSelectParam(long i);
    // Loads the parts of the channel's combined holder: 0 when disabled or no such holder,
    // else 1.
    int Set(long number);
    // The parts into the holder: 0, -1 for a null holder.
    long Entry(tagHolderList* holder);
    void AddParam(long row);
    void RemoveParam(long i);
    void SetParam(long i, double value);
    void SwapParam(long i, long j);
    void DrawOutLine();
    bool GetMinMax(txpos* min, txpos* max);
    // -1155 without parts, -1156 when the holder itself is one of them, else 0.
    long ValidateParam(long number) const;
    long GetHolderItemIndex(long number) const;
    void Clear();

private:
    CHolderCombine() = default;
    tagHolderList* selectedHolder() const;
    int32_t enabled_ = 0;
    long channel_ = 0;
    std::vector<tagToolViewItem*> rows_;
    std::vector<HolderCombineParam> params_;
    tagHolderList* work_ = nullptr;
    long selected_ = -1;
    double selectedLength_ = 0.0;
};

// Tool-setting coordinates of a channel (tools set along a rotated axis): its rotation
// about Y, the on flag (flags[0]) and three angles (trailDbls[0..2]), points turned into and
// out of the system, and insert nose numbers (0 to 9) converted both ways.
GUI_API double guiGetToolSettingCoordRotY(long channel);
GUI_API void guiGetToolSettingCoord(long channel, tagGUIPackParams* block);
GUI_API txpos guiGetToolSettingCoordPos(long channel, txpos point);
GUI_API txpos guiGetToolSettingCoordPosInv(long channel, txpos point);
GUI_API long guiGetToolSettingCoordNose(long channel, long nose);
GUI_API long guiGetToolSettingCoordNoseInv(long channel, long nose);
// Adds station ints[0] linked to tool ints[1] with its holder and attachment.
GUI_API void guiAddStation(long channel, const tagGUIPackParams* block);
// Links every station again to the tool of its own number.
GUI_API void guiTool_CheckStation(long channel);
// The mounted tool's number (0 for none), its attachment's number (-1 for none) and the
// attachment's first three values: 0, -1 when the channel has no magazine.
GUI_API long guiSaveCurStationID(long channel, long* toolNumber, long* attachmentNumber, double* position);

// Previews of the tool dialogs: one preview tool (filled by guiSetPreviewToolParam), one
// preview insert taken from it, one preview holder. A profile that did not fit its record
// is rejected with -1121 (cause -1148).
GUI_API int guiInitPreviewToolData();
GUI_API long guiSetPreviewTool();
GUI_API long guiSetPreviewBite();
GUI_API int guiSetPreviewHolderParam(long channel, uint32_t mask, tagGUIPackParams* block, double* points);
GUI_API int guiSetPreviewHolder();
// Checks of the preview records: 0, or the rejection (-1121 tools and inserts, -1142
// holders, reported with their cause).
GUI_API long guiCheckMillParams();
GUI_API long guiCheckBiteParams();
GUI_API long guiCheckHolderParams();
GUI_API long guiCheckCombineHolderParams(long number);
GUI_API long guiCheckFacemillParam(bool tip, long type, const std::vector<double>& values);
// The preview window's profile outline, point by point: (first, second) and the radius of
// the arc ending there (0 a line).
GUI_API int guiSetPreviewLine(const std::vector<double>& triples);
GUI_API void guiTermPreviewLine();
GUI_API long guiGetSelectedLineIndex();
GUI_API void guiSetSelectedLineItem(long index);
GUI_API void guiAddPreviewLineItem(double first, double second, double radius);
GUI_API void guiInsertPreviewLineItem(long index, double first, double second, double radius);
GUI_API void guiSetPreviewLineItem(long index, double first, double second, double radius);
GUI_API void guiDeletePreviewLineItem(long index);
GUI_API void guiGetPreviewLineItemData(long index, double* first, double* second, double* radius);
GUI_API long guiGetPreviewLineItemCount();
GUI_API bool guiSetFilletLineItem(long index, double radius);
GUI_API long guiCheckPreviewLineOrder();
GUI_API void guiReverseOrderPreviewLine();
// Profile pieces and point triples (first, second, radius; radius 0 a line).
struct udefparam;
GUI_API std::vector<double> guiConvertUdefParamArrayToDouble(const std::vector<udefparam>& pieces);
GUI_API std::vector<udefparam> guiConvertDoubleToUdefParamArray(const std::vector<double>& triples);

// The tool library: kind 1 tools, 2 holders, any other 3 attachments, each with its
// identifiers 1 to 9999 and a view in the row layout above.
struct tagToolViewSearch {
    uint32_t flags; // 0x1 kind, 0x2 text, 0x4/0x8 size 1 from/to, 0x10/0x20 size 2 from/to,
                    // 0x10000000 no turning rows, 0x20000000 no milling rows
    wchar_t text[64];
    double min1, max1, min2, max2;
    int32_t kind;
};
GUI_API void guiInitToolLib();
GUI_API void guiTermToolLib();
// Reads the library file: its result (-1170 to -1172 reported on failure, with -1173 for a
// file of more entries than identifiers).
GUI_API long guiLoadToolLib(long kind, const wchar_t* path, long viewFilter);
GUI_API long guiSaveToolLib(long kind, const wchar_t* path);
// The smallest identifier not in use; -1 (-1173) when none is left.
GUI_API long guiGetToolLibListEmptyID(long kind);
GUI_API long guiGetToolLibList(long kind, long id, tagGUIPackParams* block, double* points);
GUI_API long guiAddToolLibList(long kind, long id, tagGUIPackParams* block, double* points, long count);
// Filter bit 0 milling tools and attachments, bit 1 inserts and turning attachments.
GUI_API tagToolView* guiToolLib_CreateView(long kind, long filter);
GUI_API void guiToolLib_FreeView(long kind);
GUI_API tagToolView* guiToolLib_GetView(long kind);
// Removes the entries of the marked rows from the library.
GUI_API void guiToolLib_Delete(long kind);
// Shows the matching rows first; the search record is left as it is.
GUI_API tagToolView* guiToolLib_SearchView(long kind, const tagToolViewSearch* search);
// Sorts the shown rows: key 1 number, 2 kind, 4 text; ascending 0 descending.
GUI_API tagToolView* guiToolLib_SortView(long kind, long key, long ascending);
// Imports a tool file (kinds 1 and 2) or an attachment list (3) into the library.
GUI_API long guiLibImport(long kind, const wchar_t* path);
// Copies the channel's named tools into the tool library: 0, or 2 when none was copied.
GUI_API long guiLibExportMasterTool(long channel, long updateView);
// Changes to the tool as a programmed T word would; with asCommand the number also becomes
// the commanded tool number.
GUI_API void guiSetManualTool(long channel, long number, long asCommand);
// Mounts attachment number of the channel's attachment list as a program's attachment
// change would, with the head at 0; a number the list lacks is reported and mounts none.
GUI_API void guiManuSetIdxhead(long number);
// Clears the mounted station when asked, then puts every station's attachment into the
// machine model again (for a tool set that holds all stations): 0, or -1 (-1153).
GUI_API long guiInitStationVm(long channel, long clear);
