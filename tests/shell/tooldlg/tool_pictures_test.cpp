// The kind pictures: tinting keeps the background and turns strokes into the cut colour,
// every kind the lists show has a picture, and a kind button shows its kind's caption and
// picture, or nothing for a kind it has no button for. The layer chooser of a profile.
#include <gtest/gtest.h>

#include "gui_dxf.h"
#include "plat_text.h"
#include "toolparts/tool_buttons.h"
#include "toolparts/tool_pictures.h"
#include "toolparts/tool_select_layer.h"
#include "tooldlg/tool_setting_dlg.h"

namespace {

TEST(ToolPictures, TintingTurnsStrokesIntoTheColourAndKeepsTheBackground)
{
    struct Case {
        COLORREF stroke;
        COLORREF colour;
        COLORREF expected;
    };
    const Case cases[] = {
        {0x000000, 0x3366CC, 0x3366CC}, // a black stroke becomes the colour
        {0x000080, 0x008000, 0x008080}, // a coloured one its OR with the colour
        {0xFFFFFF, 0x3366CC, 0xFFFFFF}, // a stroke like the background stays
    };
    constexpr UINT kPicture = 99001, kNoBitmap = 99002;
    for (const Case& c : cases) {
        TxBitmap picture{24, TxPixels(4, 4, 0xFFFFFF)};
        picture.pixels.Set(2, 2, c.stroke);
        AfxAddBitmap(kPicture, picture);
        CToolBitmap strip;
        strip.pixels = TxPixels(8, 8, 0x123456);
        ASSERT_TRUE(strip.AddTintedImage(kPicture, 1, 1, c.colour));
        EXPECT_EQ(strip.pixels.At(6, 6), c.expected) << std::hex << c.stroke;
        EXPECT_EQ(strip.pixels.At(4, 4), 0xFFFFFFu) << "the picture's background";
        EXPECT_EQ(strip.pixels.At(0, 0), 0x123456u) << "outside the cell";
    }
    CToolBitmap strip;
    strip.pixels = TxPixels(8, 8);
    EXPECT_FALSE(strip.AddTintedImage(kPicture, 2, 0, 0)) << "a row past the strip";
    EXPECT_FALSE(strip.AddTintedImage(kPicture, 0, 2, 0)) << "a column past the strip";
    EXPECT_FALSE(strip.AddTintedImage(kNoBitmap, 0, 0, 0));
}

// The rows below the cut colours are the rows' bitmap as it stands; a strip too narrow or
// too short for it takes nothing.
TEST(ToolPictures, TheRowsBelowTheCutColoursAreCopiedUntinted)
{
    const CToolBitmap& grid = TxToolPictures().KindStrip();
    const TxBitmap* rows = AfxFindBitmap(kOtherRowsBitmap);
    ASSERT_NE(rows, nullptr);
    const int y = grid.pixels.height - rows->pixels.height;
    ASSERT_EQ(y, kPictureCutColours * CToolPictureSet::kCell);
    bool same = true;
    for (int py = 0; py < rows->pixels.height; ++py)
        for (int px = 0; px < rows->pixels.width; ++px)
            same = same && grid.pixels.At(px, y + py) == rows->pixels.At(px, py);
    EXPECT_TRUE(same);
    CToolBitmap narrow, shortStrip;
    narrow.pixels = TxPixels(rows->pixels.width - 1, rows->pixels.height);
    shortStrip.pixels = TxPixels(rows->pixels.width, rows->pixels.height);
    EXPECT_FALSE(narrow.CopyImageAt(0));
    EXPECT_TRUE(shortStrip.CopyImageAt(0));
    EXPECT_FALSE(shortStrip.CopyImageAt(1));
}

// Each tool and insert kind, holder kind, offset kind and attachment kind draws something.
TEST(ToolPictures, EveryKindOfTheListsHasAPicture)
{
    struct Row {
        int row, columns;
    };
    const Row rows[] = {{0, 30}, {kPictureRowHolders, 6}, {kPictureRowOffsets, 3}, {kPictureRowAttachments, 9}};
    for (const Row& r : rows)
        for (int column = 0; column < r.columns; ++column) {
            TxPixels cell(20, 20, 0);
            TxDrawToolPicture(cell, 0, 0, 20, r.row, column);
            int ink = 0;
            for (COLORREF c : cell.px)
                ink += c == 0x000000 ? 1 : 0;
            EXPECT_GT(ink, 10) << r.row << "/" << column;
        }
}

TEST(ToolButtons, AButtonShowsItsKindOrNothing)
{
    CToolSetting dialog;
    constexpr UINT kButton = 1706, kPicture = 31706;
    CTxToolButtonMill mill;
    CTxToolButtonBite bite;
    CTxToolButtonHolder holder;
    CTxToolButtonLib library;
    for (CTxToolButton* button : std::initializer_list<CTxToolButton*>{&mill, &bite, &holder, &library})
        button->Bind(dialog, kButton, kPicture);
    struct Case {
        CTxToolButton& button;
        int32_t kind;
        const wchar_t* caption;
        bool picture;
    };
    const Case cases[] = {
        {mill, 90002, L"Ball end mill", true},   {mill, 90011, L"", false},
        {mill, 80000, L"", false},               {bite, 80000, L"Outer turning", true},
        {bite, 80111, L"User-defined insert (points)", true}, {bite, 80010, L"", false},
        {holder, 100001, L"Straight holder", true}, {holder, 100006, L"Combined holder", true},
        {holder, 90001, L"", false},
        {library, 0, L"Tool library", true},     {library, 90001, L"Tool library", true}, // the kind is ignored
    };
    for (const Case& c : cases) {
        // the button keeps only the last kind given
        mill.SetToolKind(90001);
        c.button.SetToolKind(c.kind);
        EXPECT_EQ(dialog.Control(kButton).text, c.caption) << c.kind;
        EXPECT_EQ(dialog.Control(kPicture).image != nullptr, c.picture) << c.kind;
    }
}

} // namespace

namespace {

// The layer chooser lists the layers of the drawing the engine read, and gives the one
// chosen; without a drawing the engine's error leaves the list empty.
TEST(ToolSelLayer, ListsTheDrawingsLayersAndGivesTheOneChosen)
{
    int errorsShown = 0;
    TxToolServices services = TxNoToolServices();
    services.showErrors = [&] { ++errorsShown; };
    guiBeginGetPosDXF(100);
    guiEndGetPosDXF();
    {
        CToolSelLayer chooser(nullptr, services);
        chooser.OnInitDialog();
        EXPECT_TRUE(chooser.Control(CToolSelLayer::kLayers).items.empty());
        EXPECT_EQ(errorsShown, 1);
    }
    guiBeginGetPosDXF(100);
    ASSERT_EQ(guiReadDxfFile(platFromUtf8(TX_EXAMPLES_DIR "/../tests/fuzz/dxf/corpus/ours_layers.dxf").c_str()), 0);
    CToolSelLayer chooser(nullptr, services);
    chooser.m_nLayer = 1;
    chooser.OnInitDialog();
    const std::vector<std::wstring>& names = chooser.Control(CToolSelLayer::kLayers).items;
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[1], L"Outline");
    EXPECT_EQ(chooser.Control(CToolSelLayer::kLayers).selection, 1) << "the layer preset";
    chooser.FormSelected(CToolSelLayer::kLayers, 2);
    chooser.OnOK();
    EXPECT_EQ(chooser.m_nLayer, 2);
    guiEndGetPosDXF();
}

} // namespace
