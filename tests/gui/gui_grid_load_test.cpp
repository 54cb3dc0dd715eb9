// The 3-axis grid edition's window: load.nc cut from a project as a user runs it, with the
// cut volume recorded, then Run > Cutting graph shows its records.
#include "gui/edition_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include <cwchar>

#include <sys/wait.h>

#include "analysisdlg/distribution_dlg.h"
#include "analysisdlg/graph_dlg.h"
#include "analysisdlg/model_comp.h"
#include "analysisdlg/thick_dlg.h"
#include "optimisation/opt_holder_dlg.h"
#include "optimisation/optimisation_commands.h"
#include "optimisation/processing_optimize_dlg.h"
#include "ncpanes/tx_message_dlg.h"
#include "viewtools/section_info_dlg.h"
#include "viewtools/solid_disp_dlg.h"
#include "viewtools/z_specify_dlg.h"
#include "recorder/safe_monitor_dlg.h"
#include "app/app_strings.h"
#include "app/main_frame.h"
#include "framecmds/view_tool_commands.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_engine.h"
#include "gui_graph.h"
#include "gui_holder_opt.h"
#include "gui_load.h"
#include "gui_modelcomp.h"
#include "gui_optimize.h"
#include "gui_section.h"
#include "gui_safemon.h"
#include "gui_work.h"
#include "gui_view_colours.h"
#include "gui_view.h"
#include "file_dialog.h"
#include "nc_data.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "ncpanes/tarvex.h"
#include "mfc/qt/qt_frame_peer.h"
#include "mfc/qt/qt_view_peer.h"
#include "mfc/qt/x11_window_surface.h"
#include "plat_text.h"
#include "tx_format.h"
#include "support/batch_exit.h"
#include "support/private_user_folders.h"

namespace {

namespace fs = std::filesystem;

class GridLoadWindow : public EditionWindowTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"job.mch", "load.nc", "job.tol"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, data_.path() / name);
        // the example's project with the program that has spindle speeds
        std::ifstream example(fs::path(TX_EXAMPLES_DIR) / "job.prjx", std::ios::binary);
        std::ofstream project(data_.path() / "load.prjx", std::ios::binary);
        for (std::string line; std::getline(example, line);)
            project << (line.rfind(".ncdfile1 ", 0) == 0 ? ".ncdfile1 load.nc\r" : line) << "\n";
        project.close();
        Start(L"-brenmo_%_");
    }
    // The project opened from the File menu and load.nc cut into the grid (cutting switched
    // on first, as the user does).
    // The project opened from the File menu.
    void openProject()
    {
        const std::wstring project = platFromUtf8((data_.path() / "load.prjx").string());
        qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {project};
            return IDOK;
        });
        ASSERT_TRUE(trigger("&Open project..."));
        ASSERT_TRUE(waitForJob());
    }
    void cutProject()
    {
        ASSERT_NO_FATAL_FAILURE(openProject());
        ASSERT_TRUE(trigger("&Cutting"));
        ASSERT_TRUE(trigger("&Run") && frame_->HasCurrentJob() && waitForJob());
    }
    // The view's pixels once it has drawn again.
    Image viewPixels()
    {
        QWidget::find(static_cast<WId>(frame_->View()->Peer()->NativeWindow()))->repaint();
        qt_->ProcessEventsFor(100);
        Image image;
        EXPECT_TRUE(txX11ReadWindow(frame_->View()->Peer()->NativeWindow(), &image.width, &image.height, &image.rgba));
        return image;
    }
    // Answers the section dialog: in the open form, do, then close it.
    void respondToSection(std::function<void(CSectionInfo&, QWidget&)> act)
    {
        qt_->AddResponder(CSectionInfo::IDD, [this, act](CDialogEx& dialog) -> INT_PTR {
            auto& section = dynamic_cast<CSectionInfo&>(dialog);
            qt_->ProcessEventsFor(200);
            QWidget* form = QApplication::activeModalWidget();
            if (!form)
                return IDCANCEL;
            act(section, *form);
            if (auto* close = form->findChild<QPushButton*>(QStringLiteral("cancel")))
                close->click();
            return IDCANCEL;
        });
    }
    // In the open section dialog: the section along Y = 40 across the box, 1 mm apart, to a
    // new text file, calculated with its count of points confirmed.
    void calculateSectionAlongY40(CSectionInfo& section, QWidget& form, const std::wstring& out)
    {
        using S = CSectionInfo;
        section.FormSelected(S::kKind, 1); // a new text file
        const std::pair<UINT, std::wstring> typed[] = {{S::kStartX, L"0"},   {S::kStartY, L"40"}, {S::kEndX, L"100"},
                                                       {S::kEndY, L"40"},    {S::kStep, L"1"},    {S::kFile, out}};
        for (const auto& [id, text] : typed)
            section.Control(id).text = text;
        section.ShowStatesAgain();
        qt_->ScriptBox(S::kTextPointsFound, IDOK);
        if (auto* calculate = form.findChild<QPushButton*>(QStringLiteral("ok")))
            calculate->click();
        qt_->ProcessEventsFor(200);
    }
};

// TX_GUI_LOAD_GRAPH_SCREENSHOT names the PNG of the graph.
TEST_F(GridLoadWindow, TheCuttingGraphShowsTheMovesOfTheLastRun)
{
    const std::wstring project = platFromUtf8((data_.path() / "load.prjx").string());
    qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {project};
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Open project..."));
    ASSERT_TRUE(waitForJob());
    EXPECT_FALSE(enabled("Cutting &graph...")) << "offered only while the cutting load is analysed";
    // the cutting load analysed is what records each cut's volume for the graph
    tagGUIPackParams load{};
    guiGetLoadSetting(&load);
    load.ints[0] |= kLoadAnalysisOn;
    guiSetLoadSetting(&load);
    ASSERT_TRUE(trigger("&Cutting"));
    ASSERT_TRUE(trigger("&Run") && frame_->HasCurrentJob() && waitForJob());
    // Without load per spindle revolution a cutting move is one graph record, made when the
    // move ends; the load file keeps one line per grid step of the moves (grid_load.txb's
    // load_load.txt), so the two counts differ.
    guiGetLoadSetting(&load);
    EXPECT_EQ(load.ints[0] & kLoadPerSpindleTurn, 0);
    EXPECT_EQ(guiGetCuttingLoadCount(), 395) << "the load file's lines";

    long drawn = -1;
    QString totals;
    std::wstring picked;
    int pickedLine = -1, caretLine = -2;
    qt_->AddResponder(CGraph::IDD, [&](CDialogEx& dialog) -> INT_PTR {
        auto& graph = dynamic_cast<CGraph&>(dialog);
        qt_->ProcessEventsFor(300);
        drawn = graph.DrawnPoints();
        QWidget* form = QApplication::activeModalWidget();
        if (!form)
            return IDCANCEL;
        if (auto* label = form->findChild<QLabel*>(QString::number(CGraph::kTotals)))
            totals = label->text();
        if (const char* screenshot = std::getenv("TX_GUI_LOAD_GRAPH_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
        }
        // a point picked at the graph's left edge: the first move's values, and its line in
        // the NC pane
        auto* pointPick = form->findChild<QAbstractButton*>(QString::number(CGraph::kPointPick));
        QWidget* preview = form->findChild<QWidget*>(QString::number(CGraph::kPreview));
        if (pointPick && preview) {
            pointPick->click();
            qt_->ProcessEventsFor(100);
            const QPoint at(0, preview->height() / 2);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(preview->mapToGlobal(at)), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(preview, &press);
            qt_->ProcessEventsFor(200);
            picked = graph.Control(CGraph::kPickResult).text;
            int channel = -1, program = -1;
            if (CNcDataManager::GetInstance().GetRunTextLineOf(guiGetGraphObj(nullptr), channel, program, pickedLine) &&
                frame_->NcPanes())
                if (CNcStatWnd* pane = frame_->NcPanes()->GetPane(channel); pane && pane->GetView(program))
                    caretLine = pane->GetView(program)->GetCaret().line;
            if (const char* screenshot = std::getenv("TX_GUI_LOAD_GRAPH_PICK_SCREENSHOT")) {
                EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
            }
        }
        if (auto* close = form->findChild<QPushButton*>(QStringLiteral("ok")))
            close->click();
        return IDOK;
    });
    ASSERT_TRUE(trigger("Cutting &graph..."));
    EXPECT_EQ(drawn, 39) << "a point per cutting move of load.nc";
    EXPECT_TRUE(totals.startsWith("Removed volume (mm3): ")) << totals.toStdString();
    const double removed = totals.section(QLatin1Char(':'), 1, 1).section(QLatin1Char(','), 0, 0).toDouble();
    EXPECT_GT(removed, 0.0) << "the run recorded its cuts: " << totals.toStdString();
    EXPECT_EQ(picked.find(L"Removed volume\r\n     "), 0u) << platToUtf8(picked);
    EXPECT_GE(pickedLine, 0) << "the picked point's block is a line of load.nc";
    EXPECT_EQ(caretLine, pickedLine) << "the NC pane shows the picked point's line";
}

} // namespace

namespace {

// Run > Thickness check after load.nc was cut: the form proposes the engine's thickness and
// Start writes the thickened grid to the chosen work file, then the dialog closes
// (TX_GUI_THICKNESS_SCREENSHOT names the PNG of the form).
TEST_F(GridLoadWindow, TheThicknessCheckWritesTheThickenedStock)
{
    const std::wstring project = platFromUtf8((data_.path() / "load.prjx").string());
    qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {project};
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Open project..."));
    ASSERT_TRUE(waitForJob());
    ASSERT_TRUE(trigger("&Run") && frame_->HasCurrentJob() && waitForJob());
    const std::wstring thick = platFromUtf8((data_.path() / "thick.wrk").string());
    bool ended = false;
    qt_->AddResponder(CThick::IDD, [&](CDialogEx& dialog) -> INT_PTR {
        auto& check = dynamic_cast<CThick&>(dialog);
        qt_->ProcessEventsFor(300);
        QWidget* form = QApplication::activeModalWidget();
        if (!form)
            return IDCANCEL;
        if (const char* screenshot = std::getenv("TX_GUI_THICKNESS_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
        }
        check.Control(CThick::kPath).text = thick; // as if typed over the proposal
        if (auto* start = form->findChild<QPushButton*>(QStringLiteral("ok")))
            start->click();
        for (int waited = 0; waited < 600 && !check.IsEnded(); ++waited)
            qt_->ProcessEventsFor(50);
        ended = check.IsEnded() && check.m_nModalResult == IDOK;
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Thickness check..."));
    EXPECT_TRUE(ended) << "the check succeeded and closed the dialog";
    EXPECT_TRUE(fs::exists(platToUtf8(thick)));
}

// A project's thickness, safe-monitor count, model memory and section texts are the engine's
// once it is opened: the section dialog shows them; what it changes is what Save project as
// writes, and opening that file gives it back.
TEST_F(GridLoadWindow, TheProjectsThicknessAndSectionTextsReachTheDialogsAndComeBackSaved)
{
    // the engine's settings outlive the window: the tests after this one get them back
    struct Kept {
        Kept()
        {
            guiGetSectionInfo(section.get());
            guiGetMeasureCollate(collate.get());
        }
        ~Kept()
        {
            guiSetSectionInfo(section.get());
            guiSetMeasureCollate(collate.get());
            guiSetThickSetting(thickness);
            guiSafeMon_SetBlocks(static_cast<long>(blocks));
            guiSetMdlMemSize(memory);
        }
        std::unique_ptr<tagGUIPackParams> section = std::make_unique<tagGUIPackParams>();
        std::unique_ptr<tagGUIPackParams> collate = std::make_unique<tagGUIPackParams>();
        double thickness = guiGetThickSetting();
        unsigned long blocks = guiSafeMon_GetBlocks();
        long memory = guiGetMdlMemSize();
    } kept;
    {
        std::ofstream project(data_.path() / "load.prjx", std::ios::binary | std::ios::app);
        project << ".setting.thickness 0.600000\r\n.setting.safemonblocks 55\r\n.operation.mdlmemsize 400000000\r\n"
                   ".property.leaderstring PROFILE\r\n.property.separator 3B\r\n.property.zfmdelims ;\r\n"
                   ".property.itemnoforz 4\r\n";
    }
    ASSERT_NO_FATAL_FAILURE(cutProject());
    EXPECT_EQ(guiSafeMon_GetBlocks(), 55u);
    EXPECT_EQ(guiGetMdlMemSize(), 400000000);
    EXPECT_EQ(guiGetThickSetting(), 0.6);
    // the section dialog shows the project's texts; a name typed there and calculated is the engine's
    const auto sectionName = [&](const wchar_t* typed) {
        std::wstring shown;
        qt_->AddResponder(CSectionInfo::IDD, [&, typed](CDialogEx& dialog) -> INT_PTR {
            using S = CSectionInfo;
            auto& section = dynamic_cast<S&>(dialog);
            qt_->ProcessEventsFor(100);
            shown = section.Control(S::kName).text + L"|" + section.Control(S::kSeparator).text;
            QWidget* form = QApplication::activeModalWidget();
            if (typed && form) {
                section.FormSelected(S::kKind, 1); // a new text file
                const std::wstring out = platFromUtf8((data_.path() / "section.txt").string());
                const std::pair<UINT, std::wstring> values[] = {{S::kStartX, L"0"}, {S::kStartY, L"40"}, {S::kEndX, L"100"},
                                                                {S::kEndY, L"40"},  {S::kStep, L"5"},    {S::kFile, out},
                                                                {S::kName, typed}};
                for (const auto& [id, text] : values)
                    section.Control(id).text = text;
                section.ShowStatesAgain();
                qt_->ScriptBox(S::kTextPointsFound, IDOK);
                form->findChild<QPushButton*>(QStringLiteral("ok"))->click();
                qt_->ProcessEventsFor(100);
            }
            if (form)
                form->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
            return IDCANCEL;
        });
        EXPECT_TRUE(trigger("Section of the stock..."));
        return shown;
    };
    EXPECT_EQ(sectionName(L"OUTLINE"), L"PROFILE|3B");

    const std::wstring saved = platFromUtf8((data_.path() / "saved.prjx").string());
    qt_->AddResponder(kTxFileDialogTemplate, [saved](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {saved};
        return IDOK;
    });
    qt_->ScriptBox(IDS_SAVE_CHANGED_STOCK, IDNO); // the cut stock is not saved
    ASSERT_TRUE(trigger("Save project &as...") && waitForJob());
    std::ifstream in(platToUtf8(saved), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"\n.setting.thickness 0.600000\r\n", "\n.setting.safemonblocks 55\r\n",
                             "\n.property.leaderstring OUTLINE\r\n", "\n.property.zfmdelims ;\r\n",
                             "\n.property.itemnoforz 4\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;

    // the next project open gives the engine the saved name back
    guiSetSectionString(L"OTHER", L"", L"", L"");
    guiSetThickSetting(0.1);
    qt_->AddResponder(kTxFileDialogTemplate, [saved](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {saved};
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Open project...") && waitForJob());
    EXPECT_EQ(guiGetThickSetting(), 0.6);
    EXPECT_EQ(sectionName(nullptr), L"OUTLINE|3B");
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
}

// View > Section of the stock after load.nc was cut: the profile along Y = 40 across the box
// to a new text file has the 176 points the batch's section of the same cut writes; the
// dialog stays open for another section (TX_GUI_SECTION_INFO_SCREENSHOT names its picture).
TEST_F(GridLoadWindow, TheSectionAlongY40HasTheBatchsPoints)
{
    ASSERT_NO_FATAL_FAILURE(cutProject());
    const std::wstring out = platFromUtf8((data_.path() / "section.txt").string());
    long found = -1;
    bool stayedOpen = false;
    respondToSection([&](CSectionInfo& section, QWidget& form) {
        calculateSectionAlongY40(section, form, out);
        found = section.Result();
        stayedOpen = !section.IsEnded();
        if (const char* screenshot = std::getenv("TX_GUI_SECTION_INFO_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(form, platFromUtf8(screenshot))) << screenshot;
        }
    });
    ASSERT_TRUE(trigger("Section of the stock..."));
    EXPECT_EQ(found, 176);
    EXPECT_TRUE(stayedOpen) << "Calculate keeps the dialog open";
    std::ifstream in(platToUtf8(out));
    int points = 0;
    for (std::string line; std::getline(in, line);)
        points += std::count(line.begin(), line.end(), ',') >= 2 ? 1 : 0;
    EXPECT_EQ(points, 176);
}

// View > Section of the stock after load.nc was cut, the grid seen from the front: while
// the dialog stays open the view draws the profile it found over the stock, in yellow, and
// closing the dialog takes it away.
TEST_F(GridLoadWindow, TheViewDrawsTheSectionsProfileWhileItsDialogIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(cutProject());
    const long view = frame_->View()->m_lViewNo;
    ASSERT_EQ(guiSetPlaneTxView(view, 1), 0); // from the front, Z up
    qt_->ProcessEventsFor(100);
    const auto pixels = [&] { return viewPixels(); };
    const std::wstring out = platFromUtf8((data_.path() / "profile.txt").string());
    std::vector<txpos> profile; // the points the section wrote
    // how many of them show the profile's yellow (within a pixel: the line's rasterisation
    // at the view's scale may put it beside the point)
    const auto yellowAt = [&](const Image& image) {
        const auto yellow = [&image](int x, int y) {
            return x >= 0 && y >= 0 && x < image.width && y < image.height &&
                   image.at(x, y) == std::array<int, 3>{255, 255, 0};
        };
        int n = 0;
        for (const txpos& p : profile) {
            double w[3];
            EXPECT_EQ(viewProjectPoint(view, p, w), 0);
            const int x = static_cast<int>(std::lround(w[0])), y = image.height - 1 - static_cast<int>(std::lround(w[1]));
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = yellow(x + dx, y + dy);
            n += near ? 1 : 0;
        }
        return n;
    };
    int whileOpen = -1;
    respondToSection([&](CSectionInfo& section, QWidget& form) {
        calculateSectionAlongY40(section, form, out);
        std::ifstream in(platToUtf8(out));
        for (std::string line; std::getline(in, line);)
            if (double x = 0, y = 0, z = 0; std::sscanf(line.c_str(), " %lf, %lf, %lf", &x, &y, &z) == 3)
                profile.push_back({x, y, z});
        whileOpen = yellowAt(pixels());
    });
    ASSERT_TRUE(trigger("Section of the stock..."));
    ASSERT_EQ(profile.size(), 176u);
    EXPECT_GE(whileOpen, 150) << "the profile drawn over the stock";
    EXPECT_LE(yellowAt(pixels()), 10) << "and gone with the dialog";
}

// View > Section display after load.nc was cut, the grid seen from the front: the plane
// normal to Y slid to 40, keeping the far side, cuts the near half away; with "Colour the
// cut face" on and a colour chosen from the button's palette, the face shows in that colour
// up to the profile the section along the same line writes (the faced top at 29, the
// pocket's floor at 24); switched off, the face takes the cells' own colours
// (TX_GUI_GRID_SECTION_SCREENSHOT names the picture).
TEST_F(GridLoadWindow, TheSectionDisplayColoursTheGridsCutFace)
{
    ASSERT_NO_FATAL_FAILURE(cutProject());
    const long view = frame_->View()->m_lViewNo;
    ASSERT_EQ(guiSetPlaneTxView(view, 1), 0); // from the front, Z up
    qt_->ProcessEventsFor(100);
    ASSERT_TRUE(trigger("Section displa&y..."));
    qt_->ProcessEventsFor(100);
    ASSERT_NE(frame_->CommandGroup<CViewToolCommands>()->SolidDispWindow(), nullptr);
    QDialog* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QDialog*>(widget);
            shown && shown->isVisible() && shown->findChild<QSlider*>(QString::number(CSolidDisp::kSlider)))
            window = shown;
    ASSERT_NE(window, nullptr);
    const auto child = [window](UINT id) { return window->findChild<QWidget*>(QString::number(id)); };
    ASSERT_NE(child(CSolidDisp::kThird), nullptr);
    EXPECT_TRUE(child(CSolidDisp::kThird)->isVisible()) << "the grid edition offers the face's colour";
    for (UINT id : {CSolidDisp::kPlaneY, CSolidDisp::kOtherSide, CSolidDisp::kFirst, CSolidDisp::kThird})
        qobject_cast<QAbstractButton*>(child(id))->click();
    qt_->ProcessEventsFor(50);
    qobject_cast<QSlider*>(child(CSolidDisp::kSlider))->setValue(40);
    qt_->ProcessEventsFor(100);

    // the palette's seventh colour (a red), chosen in the button's popup
    constexpr long kChosen = 6;
    tagGUIPackParams colours{};
    colours.leadInts[7] = kChosen + 1;
    guiGetColor(&colours);
    const COLORREF chosen = guiColorOfBlock(colours, kChosen) & 0xFFFFFF;
    auto* button = qobject_cast<QToolButton*>(child(CSolidDisp::kColour));
    ASSERT_NE(button, nullptr);
    QWidget* grid = button->menu()->findChild<QWidget*>(QStringLiteral("colourGrid"));
    ASSERT_NE(grid, nullptr);
    QRect cell;
    for (const QVariant& c : grid->property("txCells").toList())
        if (static_cast<COLORREF>(c.toList().at(0).toLongLong()) == chosen)
            cell = c.toList().at(1).toRect();
    ASSERT_FALSE(cell.isEmpty()) << "the palette's cell of colour " << chosen;
    button->menu()->popup(button->mapToGlobal(button->rect().bottomLeft()));
    qt_->ProcessEventsFor(50);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(cell.center()), QPointF(grid->mapToGlobal(cell.center())),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &release);
    button->menu()->hide();
    qt_->ProcessEventsFor(200);

    int16_t first = 0, third = 0;
    txpos point{};
    long plane = 0, colour = -1;
    guiGetSolidDisp(&first, nullptr, &point, &plane, &third, &colour);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(third, 1);
    EXPECT_EQ(plane, -SECTION_PLANE_Y);
    EXPECT_DOUBLE_EQ(point.y, 40);
    EXPECT_EQ(colour, kChosen);

    const std::array<int, 3> face{static_cast<int>(chosen & 0xFF), static_cast<int>(chosen >> 8 & 0xFF),
                                  static_cast<int>(chosen >> 16 & 0xFF)};
    const auto pixels = [&] { return viewPixels(); };
    const auto shown = [&](const Image& image, const txpos& at) {
        double w[3];
        EXPECT_EQ(viewProjectPoint(view, at, w), 0);
        return image.at(static_cast<int>(std::lround(w[0])), image.height - 1 - static_cast<int>(std::lround(w[1])));
    };
    // the profile the section along Y 40 writes (the 176 points of the batch's section): the
    // highest point at each X, where the next X's is the same (clear of the walls)
    const std::wstring out = platFromUtf8((data_.path() / "profile.txt").string());
    auto block = std::make_unique<tagGUIPackParams>();
    block->ints[0] = 2, block->ints[1] = 1; // a new text file, 1 mm apart
    block->trailDbls[1] = 40, block->trailDbls[3] = 100, block->trailDbls[4] = 40;
    for (const auto& [slot, value] : {std::pair{0, L"POLYGON"}, {1, L"2c"}, {2, L"5c"}, {3, L"0a"}})
        std::wcsncpy(block->texts[slot], value, 255);
    std::wcsncpy(block->paths[0], out.c_str(), 259);
    guiSetSectionInfo(block.get());
    ASSERT_EQ(guiCalcSectionInfo(), 176);
    guiTermSectionInfo();
    std::map<long, double> highest; // by whole X
    std::ifstream in(platToUtf8(out));
    for (std::string line; std::getline(in, line);) {
        double x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(), " %lf, %lf, %lf", &x, &y, &z) == 3 && std::fabs(x - std::round(x)) < 1e-6) {
            auto [at, added] = highest.emplace(std::lround(x), z);
            if (!added)
                at->second = std::max(at->second, z);
        }
    }
    ASSERT_GT(highest.size(), 90u);
    std::vector<std::pair<double, double>> profile; // X, height
    for (auto it = highest.begin(); std::next(it) != highest.end(); ++it)
        if (it->first > 0 && std::fabs(std::next(it)->second - it->second) < 1e-6 &&
            (it == highest.begin() || std::fabs(std::prev(it)->second - it->second) < 1e-6))
            profile.emplace_back(static_cast<double>(it->first), it->second);
    ASSERT_GT(profile.size(), 80u);
    const Image coloured = pixels();
    for (const auto& [x, depth] : profile) {
        EXPECT_EQ(shown(coloured, {x, 40, depth - 1}), face) << "X " << x << ": the face reaches " << depth;
        EXPECT_NE(shown(coloured, {x, 40, depth + 1}), face) << "X " << x << ": the face ends at " << depth;
    }
    EXPECT_EQ(std::count_if(profile.begin(), profile.end(), [](const auto& p) { return std::fabs(p.second - 24) < 0.01; }),
              std::count_if(profile.begin(), profile.end(), [](const auto& p) { return p.first > 30.5 && p.first < 69.5; }))
        << "the pocket's floor at 24 between its walls";
    if (const char* screenshot = std::getenv("TX_GUI_GRID_SECTION_SCREENSHOT")) {
        window->move(peer_->Window()->mapToGlobal(QPoint(0, 140)));
        qt_->ProcessEventsFor(200);
        EXPECT_TRUE(grabWithBar(*peer_->Window(), *window, platFromUtf8(screenshot))) << screenshot;
    }

    qobject_cast<QAbstractButton*>(child(CSolidDisp::kThird))->click();
    qt_->ProcessEventsFor(100);
    const Image own = pixels();
    for (const auto& [x, depth] : profile)
        EXPECT_NE(shown(own, {x, 40, depth - 1}), face) << "X " << x << ": the cells' own colour";

    window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    qt_->ProcessEventsFor(200);
    EXPECT_EQ(frame_->CommandGroup<CViewToolCommands>()->SolidDispWindow(), nullptr);
    guiGetSolidDisp(&first, nullptr, nullptr, nullptr, &third, nullptr);
    EXPECT_EQ(first, 1) << "OK keeps the section";
    EXPECT_EQ(third, 0);
}

// View > Stock height at a point after load.nc was cut: the pocket's floor at (50, 40) is 24
// high, the faced top beside it 29, off the stock the grid's lowest Z, and each query lists
// the cells found as messages; the dialog stays open between queries, its shown height the
// query's (TX_GUI_Z_HEIGHT_SCREENSHOT names its picture, taken on the faced top).
// The grid edition lays assembled parts into its grid: it offers both assemblies.
TEST_F(GridLoadWindow, TheGridEditionOffersBothAssemblies)
{
    EXPECT_TRUE(enabled("Stock &assembly..."));
    EXPECT_TRUE(enabled("&Jig assembly..."));
}

TEST_F(GridLoadWindow, TheHeightQueryFindsTheFloorAndTheTop)
{
    ASSERT_NO_FATAL_FAILURE(cutProject());
    std::vector<double> heights;
    qt_->AddResponder(CZSpecify::IDD, [&](CDialogEx& dialog) -> INT_PTR {
        auto& query = dynamic_cast<CZSpecify&>(dialog);
        qt_->ProcessEventsFor(200);
        QWidget* form = QApplication::activeModalWidget();
        if (!form)
            return IDCANCEL;
        for (const auto& [x, y] : {std::pair{L"50", L"40"}, std::pair{L"10", L"10"}, std::pair{L"200", L"200"}}) {
            query.Control(CZSpecify::kX).text = x;
            query.Control(CZSpecify::kY).text = y;
            query.ShowStatesAgain();
            if (auto* button = form->findChild<QPushButton*>(QString::number(CZSpecify::kQuery)))
                button->click();
            qt_->ProcessEventsFor(100);
            heights.push_back(std::wcstod(query.Control(CZSpecify::kZ).text.c_str(), nullptr));
            auto* shown = form->findChild<QLabel*>(QString::number(CZSpecify::kZ));
            EXPECT_NEAR(shown ? shown->text().toDouble() : -1, heights.back(), 0.05) << "the height shown";
            const char* screenshot = std::getenv("TX_GUI_Z_HEIGHT_SCREENSHOT");
            if (screenshot && heights.size() == 2) { // the faced top, still on the stock
                EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
            }
        }
        if (auto* close = form->findChild<QPushButton*>(QStringLiteral("ok")))
            close->click();
        return IDOK;
    });
    ASSERT_TRUE(trigger("Stock height at a point..."));
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_NEAR(heights[0], 24, 0.01) << "the pocket's floor";
    EXPECT_NEAR(heights[1], 29, 0.01) << "the faced top";
    EXPECT_NEAR(heights[2], 0, 0.05) << "off the stock: the grid's lowest Z";
}

} // namespace

namespace {

// Run > Holder optimisation after a run with the holder check on, its result written and
// read back in the dialog: the checked tools and the chosen tool's three candidates with
// their previews (TX_GUI_OPTIMISE_HOLDERS_SCREENSHOT names the PNG of the dialog).
TEST_F(GridLoadWindow, TheHolderOptimisationShowsTheResultOfTheRun)
{
    const std::wstring project = platFromUtf8((data_.path() / "load.prjx").string());
    const std::wstring result = platFromUtf8((data_.path() / "load.hop").string());
    qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {project};
        return IDOK;
    });
    // the run's first rapid meets the stock: its error list is closed
    qt_->AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return IDOK; }, TxResponderLife::Standing);
    ASSERT_TRUE(trigger("&Open project..."));
    ASSERT_TRUE(waitForJob());
    guiSetOptT(1);
    guiSetOptH(1);
    ASSERT_TRUE(trigger("&Cutting"));
    ASSERT_TRUE(trigger("&Run") && frame_->HasCurrentJob() && waitForJob());
    ASSERT_EQ(guiBatchSetSaveHOpt(result.c_str()), 0);
    qt_->AddResponder(kTxFileDialogTemplate, [result](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {result};
        return IDOK;
    });
    size_t rows = 0;
    QStringList names;
    qt_->AddResponder(IDD_OPT_HOLDER, [&](CDialogEx& dialog) -> INT_PTR {
        auto& holders = dynamic_cast<COptHolder&>(dialog);
        holders.OnButton(COptHolder::kOpen);
        rows = holders.Rows().size();
        qt_->ProcessEventsFor(300);
        QWidget* form = QApplication::activeModalWidget();
        if (!form)
            return IDCANCEL;
        for (UINT id : COptHolder::kNames)
            if (auto* name = form->findChild<QLabel*>(QString::number(id)))
                names << name->text();
        if (const char* screenshot = std::getenv("TX_GUI_OPTIMISE_HOLDERS_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
        }
        if (auto* close = form->findChild<QPushButton*>(QStringLiteral("ok")))
            close->click();
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Holder optimisation..."));
    EXPECT_GT(rows, 0u) << "the tools the run checked";
    // the example's one holder, by the name the tool pane shows for it
    const QString holder = QStringLiteral("collet holder, diameter 40, length 60");
    EXPECT_EQ(names, (QStringList{holder, holder, holder}));
    guiSetOptH(0);
}

} // namespace

namespace {

// The tile-stock edition's window: the example job run with the tool lengths optimised.
// The safe monitor's records of the example's grid batch, opened with its project.
class SafeMonitorWindow : public EditionWindowTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"job.mch", "job.nc", "job.tol", "grid_safemon.txb", "grid_safemon.prjx"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, data_.path() / name);
        const std::string folder = data_.path().string();
        fs::create_directories(folder + "/batch-run");
        fs::create_directories(folder + "/batch-data");
        fs::permissions(folder + "/batch-run", fs::perms::owner_all);
        const std::string command = "cd '" + folder + "' && XDG_RUNTIME_DIR='" + folder + "/batch-run' XDG_DATA_HOME='" +
                                    folder + "/batch-data' TXSHELL_BACKEND=headless '" TXSHELL_PROGRAM
                                    "' -brenmo_%_ -batchmode -batch grid_safemon.txb > batch.log 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), kBatchRanWithErrorsExit) << "the job's collisions are errors of the batch";
        Start(L"-brenmo_%_");
    }
    // The batch's project opened from File > Open project.
    void openProject()
    {
        const std::wstring project = platFromUtf8((data_.path() / "grid_safemon.prjx").string());
        qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {project};
            return IDOK;
        });
        ASSERT_TRUE(trigger("&Open project..."));
        ASSERT_TRUE(waitForJob());
    }
};

// Run > Safe monitor records lists the batch's collisions (the first rapid, the drill at each
// of its six holes) and the warning of its first cut (the coolant is off), banded by recording, each with its Load button (TX_GUI_SAFE_MONITOR_SCREENSHOT names the PNG of the list).
TEST_F(SafeMonitorWindow, TheRecordsOfTheBatchAreListedWithTheirLoadButtons)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    int rows = -1;
    std::wstring block;
    qt_->AddResponder(IDD_SAFE_MONITOR, [&](CDialogEx& dialog) -> INT_PTR {
        auto& list = dynamic_cast<CSafeMonitor&>(dialog);
        qt_->ProcessEventsFor(300);
        QWidget* form = QApplication::activeModalWidget();
        if (!form)
            return IDCANCEL;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("SafeMonitor"));
        rows = list.List(CSafeMonitor::kRecords).GetItemCount();
        block = list.List(CSafeMonitor::kRecords).GetCellInfo(2, 3).strText;
        if (auto* table = form->findChild<QTableView*>(QString::number(CSafeMonitor::kRecords)))
            EXPECT_EQ(clippedTexts(*table), QStringList()) << "each record's program, block and message shows whole";
        else
            ADD_FAILURE() << "no list of records";
        if (const char* screenshot = std::getenv("TX_GUI_SAFE_MONITOR_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
        }
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("Safe monitor &records..."));
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(block, L"G01 Z#26 F#9");
}

// While a one-block step holds the run, neither safe-monitor dialog opens: a record loaded
// then would start its replay under the step.
TEST_F(SafeMonitorWindow, AOneBlockStepRefusesBothDialogs)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    ASSERT_TRUE(enabled("Safe monitor &records..."));
    ASSERT_TRUE(enabled("Safe monitor disk &space..."));
    app_.UiBusyFlags |= kBusyOneBlock;
    EXPECT_FALSE(enabled("Safe monitor &records..."));
    EXPECT_FALSE(enabled("Safe monitor disk &space..."));
    app_.UiBusyFlags &= ~kBusyOneBlock;
    EXPECT_TRUE(enabled("Safe monitor &records..."));
}

// A record loaded from the list is replayed with its copy of the program; the reset after it
// gives the stock and the program open before the replay back.
TEST_F(SafeMonitorWindow, TheResetAfterAReplayReopensTheProgramOpenBeforeIt)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    const auto program = [] {
        std::wstring path;
        CNcDataManager::GetInstance().GetFileName(0, 0, path);
        return fs::path(platToUtf8(path));
    };
    const fs::path before = program();
    ASSERT_EQ(before.filename(), "job.nc");
    qt_->AddResponder(IDD_SAFE_MONITOR, [&](CDialogEx& dialog) -> INT_PTR {
        auto& list = dynamic_cast<CSafeMonitor&>(dialog);
        list.List(CSafeMonitor::kRecords).Click(2, 1, true); // the drill's first collision's Load button
        return list.m_nModalResult;
    });
    qt_->AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return IDOK; }, TxResponderLife::Standing);
    ASSERT_TRUE(trigger("Safe monitor &records..."));
    ASSERT_TRUE(waitForJob());
    EXPECT_NE(program(), before) << "the replay runs the record's copy";
    ASSERT_TRUE(trigger("R&eset"));
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(program(), before);
}

class AutomaticOptimisationWindow : public EditionWindowTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"job.mch", "job.nc", "job.tol", "job.prjx"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, data_.path() / name);
        Start(L"-qor_%_");
    }
};

// The run dialog beside the window once the optimising run has ended: the results kept,
// the verification run next (TX_GUI_OPTIMISE_RUN_SCREENSHOT names the PNG of the dialog).
TEST_F(AutomaticOptimisationWindow, TheRunDialogFollowsTheOptimisingRun)
{
    const std::wstring project = platFromUtf8((data_.path() / "job.prjx").string());
    qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {project};
        return IDOK;
    });
    // the run's rapids meet the stock: the user runs on from each error list to the program's
    // end, which ends the optimising run
    qt_->AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return INT_PTR(CTxMessageDlg::kCancel); },
                      TxResponderLife::Standing);
    ASSERT_TRUE(trigger("&Open project..."));
    ASSERT_TRUE(waitForJob());
    guiSetOptT(1);
    if (!(frame_->m_dwSimOptions & 0x2)) {
        ASSERT_TRUE(trigger("&Cutting"));
    }
    ASSERT_EQ(guiGetOptAutoMode(), 1);
    ASSERT_TRUE(trigger("&Run") && waitForJob());
    qt_->ProcessEventsFor(300, [&] { return !frame_->HasCurrentJob(); });
    ASSERT_TRUE(waitForJob()); // the reset for the verification run
    CProcessingOptimize* dialog = frame_->CommandGroup<COptimisationCommands>()->ProcessingOptimize();
    ASSERT_NE(dialog, nullptr);
    // the verification run draws nothing, so the view may not be turned, zoomed or switched
    ASSERT_NE(frame_->View(), nullptr);
    EXPECT_EQ(frame_->View()->m_lLockFlags, kViewOperationLocks);
    const std::wstring title = dialog->GetWindowText();
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle().toStdWString() == title)
            window = top;
    ASSERT_NE(window, nullptr) << "the dialog beside the main window";
    // between the runs nothing runs: the line tells the user what comes next, not that the
    // optimising run still goes on
    auto* status = window->findChild<QLabel*>(QString::number(CProcessingOptimize::kStatus));
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->text().startsWith(QStringLiteral("Optimising"))) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QStringLiteral("Press Run"))) << status->text().toStdString();
    if (const char* screenshot = std::getenv("TX_GUI_OPTIMISE_RUN_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
    }
    EXPECT_TRUE(fs::exists(fs::path(platToUtf8(dialog->OptimisedToolFile())).parent_path() / "lastopt.tol"));
    AfxGetBackend().CloseModeless(*dialog);
    dialog->OnCancel();
    EXPECT_EQ(frame_->View()->m_lLockFlags, 0u) << "closed between the runs: the view is free again";
    guiSetOptT(0);
}

} // namespace

namespace {

// View > Tool path coloured by cutting load after load.nc was cut with the load analysed:
// the path is coloured by load at once, the dialog shows the greatest load with thresholds
// proposed in fifths of it, and OK applies them (TX_GUI_LOAD_BANDS_SCREENSHOT names the PNG).
TEST_F(GridLoadWindow, TheLoadBandsColourThePathOfTheAnalysedRun)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    EXPECT_FALSE(enabled("Tool path coloured by cutting l&oad...")) << "nothing measured yet";
    tagGUIPackParams load{};
    guiGetLoadSetting(&load);
    load.ints[0] |= kLoadAnalysisOn;
    guiSetLoadSetting(&load);
    ASSERT_TRUE(trigger("&Cutting"));
    ASSERT_TRUE(trigger("&Run") && frame_->HasCurrentJob() && waitForJob());
    ASSERT_TRUE(enabled("Tool path coloured by cutting l&oad..."));

    double greatest = -1, proposed = -1;
    long modeShown = 0;
    qt_->AddResponder(CDistributionL::IDD, [&](CDialogEx& dialog) -> INT_PTR {
        auto& bands = dynamic_cast<CDistributionL&>(dialog);
        qt_->ProcessEventsFor(300);
        modeShown = guiGetLineColorMode();
        greatest = bands.m_dMaximum;
        proposed = std::wcstod(bands.Control(CDistributionL::kFirstThreshold).text.c_str(), nullptr);
        QWidget* form = QApplication::activeModalWidget();
        if (!form)
            return IDCANCEL;
        if (const char* screenshot = std::getenv("TX_GUI_LOAD_BANDS_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
        }
        bands.Control(CDistributionL::kFirstThreshold).text = L"1"; // as if typed
        if (auto* ok = form->findChild<QPushButton*>(QStringLiteral("ok")))
            ok->click();
        return IDOK;
    });
    ASSERT_TRUE(trigger("Tool path coloured by cutting l&oad..."));
    EXPECT_EQ(modeShown, 8) << "the path is coloured by load while the dialog is open";
    EXPECT_GT(greatest, 0);
    EXPECT_NEAR(proposed, greatest / 5, 1e-3 * greatest);
    tagGUIPackParams taken{};
    ASSERT_EQ(guiGetDistributionL(&taken), 0);
    EXPECT_EQ(taken.dbls[0], 1);
}

} // namespace

namespace {

// View > Comparison in the 3-axis grid edition after load.nc was cut: the stock saved as a
// work file is the design; a tolerance above its limit is refused with its text, one at its
// limit is taken, and the comparison of the stock with itself stores the compared stock
// and closes the dialog (TX_GUI_GRID_MODEL_COMP_SCREENSHOT names the PNG of the form).
TEST_F(GridLoadWindow, TheCutStockComparedWithItsOwnWorkFileIsStored)
{
    ASSERT_NO_FATAL_FAILURE(cutProject());
    const std::wstring own = platFromUtf8((data_.path() / "own.wrk").string());
    const std::wstring compared = platFromUtf8((data_.path() / "compared.wrk").string());
    qt_->AddResponder(kTxFileDialogTemplate, [own](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {own};
        return IDOK;
    });
    ASSERT_TRUE(trigger("Save stock file..."));
    ASSERT_TRUE(waitForJob());
    ASSERT_TRUE(fs::exists(platToUtf8(own)));
    tagGUIPackParams limits{};
    guiGetModelComp(&limits);
    const double uncutLimit = limits.dbls[6], gougeLimit = limits.dbls[7];
    ASSERT_GT(uncutLimit, 0);

    bool gridForm = false, pointHidden = false, refused = false, startedAboveLimit = true, ended = false,
         windowGone = false;
    std::wstring design, limitText;
    qt_->AddResponder(CModelComp::IDD, [&](CDialogEx& dialog) -> INT_PTR {
        auto& comparison = dynamic_cast<CModelComp&>(dialog);
        qt_->ProcessEventsFor(200);
        QWidget* form = QApplication::activeModalWidget();
        if (!form)
            return IDCANCEL;
        gridForm = comparison.ForGrid();
        pointHidden = !comparison.IsShown(CModelComp::kPointZ) && !comparison.IsShown(CModelComp::kPointMenu);
        limitText = comparison.Control(CModelComp::kUncutLimit).text;
        qt_->AddResponder(kTxFileDialogTemplate, [own](CDialogEx& files) {
            static_cast<CFileDialog&>(files).m_paths = {own};
            return IDOK;
        });
        if (auto* browse = form->findChild<QToolButton*>(QStringLiteral("browse")))
            browse->click();
        qt_->ProcessEventsFor(50);
        design = comparison.Control(CModelComp::kDesign).text;
        if (const char* screenshot = std::getenv("TX_GUI_GRID_MODEL_COMP_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
        }
        auto* compare = form->findChild<QPushButton*>(QStringLiteral("ok"));
        if (!compare)
            return IDCANCEL;
        // above its limit: refused with its reason, nothing started
        constexpr UINT kRefusedText = 21298;
        comparison.Control(CModelComp::kUncut).text = TxFormatString(L"%.3lf", uncutLimit * 2);
        comparison.ShowStatesAgain();
        qt_->ScriptBox(kRefusedText, IDOK);
        compare->click();
        qt_->ProcessEventsFor(50);
        refused = qt_->UnusedScripts() == 0;
        startedAboveLimit = comparison.Running() || frame_->HasCurrentJob();
        // at its limit: taken
        comparison.Control(CModelComp::kUncut).text = TxFormatString(L"%.3lf", uncutLimit);
        comparison.Control(CModelComp::kGouge).text = TxFormatString(L"%.3lf", gougeLimit);
        comparison.ShowStatesAgain();
        qt_->AddResponder(kTxFileDialogTemplate, [compared](CDialogEx& files) {
            static_cast<CFileDialog&>(files).m_paths = {compared};
            return IDOK;
        });
        compare->click();
        for (int waited = 0; waited < 600 && !comparison.IsEnded(); ++waited)
            qt_->ProcessEventsFor(50);
        ended = comparison.IsEnded() && comparison.m_nModalResult == IDOK;
        qt_->ProcessEventsFor(50);
        windowGone = !form->isVisible();
        return IDOK;
    });
    ASSERT_TRUE(trigger("Comparison with a drawing or shape &file..."));
    EXPECT_TRUE(gridForm);
    EXPECT_TRUE(pointHidden) << "the grid's design has no reference point";
    EXPECT_EQ(limitText, TxFormatString(L"at most %.3lf", uncutLimit));
    EXPECT_EQ(design, own);
    EXPECT_TRUE(refused) << "an uncut tolerance above its limit is refused with its text";
    EXPECT_FALSE(startedAboveLimit);
    EXPECT_TRUE(ended) << "compared, stored and closed";
    EXPECT_TRUE(windowGone) << "the window closes with the dialog, not at the next click";
    EXPECT_TRUE(fs::exists(platToUtf8(compared)));

    // the compared stock, loaded back from its file, is not compared again: the dialog shows
    // it before Compare is pressed (Compare disabled, the tolerances it was compared with
    // read-only, a line saying why), and a click on the disabled Compare starts nothing
    bool compareEnabled = true, uncutReadOnly = false, gougeReadOnly = false, noteShown = false, started = false;
    std::wstring note, uncutShown, gougeShown, typedInto;
    int errorLists = 0;
    qt_->AddResponder(IDD_TX_MESSAGE, [&errorLists](CDialogEx&) {
        ++errorLists;
        return CTxMessageDlg::kCancel;
    });
    qt_->AddResponder(CModelComp::IDD, [&](CDialogEx& dialog) -> INT_PTR {
        auto& comparison = dynamic_cast<CModelComp&>(dialog);
        qt_->ProcessEventsFor(200);
        QWidget* form = QApplication::activeModalWidget();
        auto* compare = form ? form->findChild<QPushButton*>(QStringLiteral("ok")) : nullptr;
        auto* uncut = form ? form->findChild<QLineEdit*>(QString::number(CModelComp::kUncut)) : nullptr;
        auto* gouge = form ? form->findChild<QLineEdit*>(QString::number(CModelComp::kGouge)) : nullptr;
        auto* why = form ? form->findChild<QLabel*>(QString::number(CModelComp::kCompared)) : nullptr;
        if (!compare || !uncut || !gouge || !why)
            return IDCANCEL;
        if (const char* screenshot = std::getenv("TX_GUI_GRID_MODEL_COMPARED_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
        }
        compareEnabled = compare->isEnabled();
        uncutReadOnly = uncut->isReadOnly();
        gougeReadOnly = gouge->isReadOnly();
        uncutShown = uncut->text().toStdWString();
        gougeShown = gouge->text().toStdWString();
        noteShown = why->isVisible();
        note = why->text().toStdWString();
        uncut->setFocus();
        QTest::keyClicks(uncut, QStringLiteral("9"));
        typedInto = comparison.Control(CModelComp::kUncut).text;
        QTest::mouseClick(compare, Qt::LeftButton);
        qt_->ProcessEventsFor(200);
        started = comparison.Running() || frame_->HasCurrentJob();
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("Comparison with a drawing or shape &file..."));
    qt_->DropResponders(IDD_TX_MESSAGE);
    EXPECT_FALSE(compareEnabled) << "a comparison result is not compared again";
    EXPECT_TRUE(uncutReadOnly && gougeReadOnly);
    EXPECT_EQ(uncutShown, TxFormatString(L"%.3lf", uncutLimit)) << "the tolerances the result was made with";
    EXPECT_EQ(gougeShown, TxFormatString(L"%.3lf", gougeLimit));
    EXPECT_EQ(typedInto, uncutShown) << "a read-only tolerance takes no typing";
    EXPECT_TRUE(noteShown);
    EXPECT_EQ(note, L"This stock is a comparison result already: load the cut stock again to compare it.");
    EXPECT_FALSE(started);
    EXPECT_EQ(errorLists, 0) << "nothing is refused: nothing was offered";
}

// A stock file the user opened stays in the session when the project is saved under another
// name (the saved file is then loaded as the open project); with the project's setting
// "The work file registered for each work" the project names the file and brings it back.
TEST_F(GridLoadWindow, SavingTheProjectAsKeepsTheStockFileTheUserOpened)
{
    ASSERT_NO_FATAL_FAILURE(cutProject());
    const double cut = stockVolume();
    const std::wstring stock = platFromUtf8((data_.path() / "cut.wrk").string());
    const auto answer = [this](const std::wstring& path) {
        qt_->AddResponder(kTxFileDialogTemplate, [path](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {path};
            return IDOK;
        });
    };
    answer(stock);
    ASSERT_TRUE(trigger("Save stock file..."));
    ASSERT_TRUE(waitForJob());
    ASSERT_NO_FATAL_FAILURE(openProject());
    const double box = stockVolume();
    ASSERT_GT(box - cut, 1000.0) << "the project's own stock is the uncut box";

    answer(stock);
    ASSERT_TRUE(trigger("Open &stock file..."));
    ASSERT_NEAR(stockVolume(), cut, 0.01);
    answer(platFromUtf8((data_.path() / "kept").string()));
    ASSERT_TRUE(trigger("Save project &as..."));
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(app_.m_strProjectFile, platFromUtf8((data_.path() / "kept.prjx").string()));
    EXPECT_NEAR(stockVolume(), cut, 0.01) << "the opened stock, not the project's box";

    // the projects reopen the works' files: the saved one names the stock file
    constexpr long kFilesSetting = 17, kReopenWorkFiles = 0x2;
    tagGUIPackParams files{};
    ASSERT_EQ(guiGetSimSetting(kFilesSetting, &files), 0);
    files.ints[0] = files.ints[1] = kReopenWorkFiles;
    ASSERT_EQ(guiSetSimSetting(kFilesSetting, &files, true), 0);
    answer(platFromUtf8((data_.path() / "named").string()));
    ASSERT_TRUE(trigger("Save project &as..."));
    ASSERT_TRUE(waitForJob());
    EXPECT_NEAR(stockVolume(), cut, 0.01);
    ASSERT_NO_FATAL_FAILURE(openProject());
    answer(platFromUtf8((data_.path() / "named.prjx").string()));
    ASSERT_TRUE(trigger("&Open project..."));
    ASSERT_TRUE(waitForJob());
    EXPECT_NEAR(stockVolume(), cut, 0.01) << "the project opened again gives the stock it names";
}

// The holder buffer after load.nc was run with the stock collision check on (the run stops
// where its first rapid meets the stock): Shift with
// View > Show the holder shows the holder's outline the check kept, in orange round the
// tool, Ctrl steps to the next outline, Shift again hides it; a plain click only switches
// the holder (TX_GUI_HOLDER_BUFFER_SCREENSHOT names the picture of the window).
TEST_F(GridLoadWindow, ShiftWithShowTheHolderShowsTheHolderBufferTheCheckKept)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    // the collision check switched on at the Cutting toolbar's button: cutting goes on with it
    frame_->OnCmdMsg(ID_SIM_OPTION_40, CN_COMMAND, nullptr);
    ASSERT_EQ(frame_->m_dwSimOptions & (kSimCutting | kSimStockCollisionCheck), kSimCutting | kSimStockCollisionCheck);
    // the run's first rapid meets the stock: its error list is closed and the run stops there
    qt_->AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return IDOK; }, TxResponderLife::Standing);
    ASSERT_TRUE(trigger("&Run") && frame_->HasCurrentJob() && waitForJob());
    const auto orange = [&] {
        const Image image = viewFromAbove(*frame_, *qt_);
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                n += image.at(x, y) == std::array<int, 3>{255, 128, 0} ? 1 : 0;
        return n;
    };
    // the command chosen with the key held, as the window's keyboard state has it
    const auto showHolder = [&](bool shift, bool control) {
        QWindow* window = peer_->Window()->windowHandle();
        const Qt::Key key = shift ? Qt::Key_Shift : Qt::Key_Control;
        const Qt::KeyboardModifiers held = shift ? Qt::ShiftModifier : control ? Qt::ControlModifier : Qt::NoModifier;
        if (held != Qt::NoModifier)
            QTest::keyPress(window, key, held);
        const bool done = trigger("Show the &holder");
        if (held != Qt::NoModifier)
            QTest::keyRelease(window, key, Qt::NoModifier);
        return done;
    };
    txHolderDdabuf3Setting display;
    EXPECT_EQ(orange(), 0) << "hidden at start";
    const DWORD holderShown = frame_->m_dwShowElements & kDrawShowHolder;
    ASSERT_TRUE(showHolder(false, false));
    EXPECT_NE(frame_->m_dwShowElements & kDrawShowHolder, holderShown) << "a plain click switches the holder";
    EXPECT_EQ(orange(), 0) << "and not the buffer";
    ASSERT_TRUE(showHolder(true, false));
    const int shown = orange();
    EXPECT_GT(shown, 200) << "the outline round the tool";
    if (const char* screenshot = std::getenv("TX_GUI_HOLDER_BUFFER_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*peer_->Window(), platFromUtf8(screenshot))) << screenshot;
    }
    ASSERT_TRUE(showHolder(false, true));
    guiGetHolderDdabuf3Setting(display);
    EXPECT_EQ(display.type, 1) << "the descending moves' outline";
    EXPECT_GT(orange(), 200);
    // the user-defined pair is empty for the job's flat end mill: nothing to draw
    ASSERT_TRUE(showHolder(false, true));
    EXPECT_EQ(orange(), 0);
    ASSERT_TRUE(showHolder(false, true) && showHolder(false, true));
    guiGetHolderDdabuf3Setting(display);
    EXPECT_EQ(display.type, 0) << "back to the first after the fourth";
    EXPECT_EQ(orange(), shown);
    ASSERT_TRUE(showHolder(true, false));
    EXPECT_EQ(orange(), 0) << "hidden again";
}

} // namespace
