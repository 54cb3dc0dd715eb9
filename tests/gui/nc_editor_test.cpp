// The NC editor view in its Qt widget: keys typed into the widget, a line break, the input
// method's committed text and its composition reach the program in the engine's store and
// are drawn by the view itself with the marks of the lines; Ctrl+Z through the view's key
// table takes the typing back (TX_GUI_NC_EDITOR_SCREENSHOT names the PNG the widget is
// written to).
#include "gui/qt_session.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>

#include <cstdlib>
#include <string>

#include "mfc/qt/qt_editor_widget.h"
#include "nc_data.h"
#include "ncpanes/tarvex.h"

namespace {

constexpr int kChannel = 4; // a channel the window's jobs leave alone

CNcDataManager& store() { return CNcDataManager::GetInstance(); }

std::wstring StoreText(long program)
{
    std::wstring all, line;
    for (int i = 0; store().GetLine(kChannel, program, i, line); ++i)
        all += line + L"\n";
    return all;
}

class NcEditorWidget : public QtTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        program_ = store().InsertData(kChannel, -1);
        ASSERT_GE(program_, 0);
        const std::string dir = TX_EXAMPLES_DIR;
        const std::wstring path = std::wstring(dir.begin(), dir.end()) + L"/job.nc";
        ASSERT_EQ(store().Load(kChannel, program_, path.c_str(), 1, 1), 0);
        TxNcEditorSettings::Shared() = TxNcEditorSettings{};
        TxNcEditorSettings::Shared().showOption = 2; // line numbers
        ASSERT_TRUE(view_.CreateHandle());
        widget_ = TxQtCreateEditorWidget(view_, nullptr);
        widget_->resize(720, 420);
        widget_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_));
        widget_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget_));
        view_.AttachBuffer(buffer_, kChannel, program_);
        buffer_.Reload();
    }
    void TearDown() override
    {
        delete widget_;
        view_.DestroyWindow();
        if (program_ >= 0)
            store().RemoveData(kChannel, program_);
    }
    QWidget* canvas() const { return widget_->focusProxy(); }

    long program_ = -1;
    CNcBuffer buffer_;
    CTarvex view_;
    QWidget* widget_ = nullptr;
};

TEST_F(NcEditorWidget, TypedKeysAndTheInputMethodsTextGoIntoTheProgramAndAreDrawn)
{
    const std::wstring loaded = StoreText(program_);
    // the caret after "O1000" on the first line
    const int textLeft = view_.GetMarkWidth() + view_.GetGutterWidth();
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(textLeft + 1, view_.GetLineHeight() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(canvas()->hasFocus());
    QTest::keyClick(canvas(), Qt::Key_End);
    QTest::keyClick(canvas(), Qt::Key_Return);
    QTest::keyClicks(canvas(), "G01 X5.");
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromStdWString(L" (\xFF38\xFF39 \x52A0\x5DE5)"));
    QApplication::sendEvent(canvas(), &commit);
    EXPECT_EQ(store().GetLineCount(kChannel, program_), buffer_.GetLineCount());
    std::wstring line;
    ASSERT_TRUE(store().GetLine(kChannel, program_, 1, line));
    EXPECT_EQ(line, L"G01 X5. (\xFF38\xFF39 \x52A0\x5DE5)");
    // the full-width characters take two columns each
    EXPECT_EQ(view_.GetCaret(), (CTarvex::Pos{19, 1}));

    // marks: a breakpoint on line 6 by the key, a bookmark on line 3, the execution line at 8
    view_.GoToLine(5, false);
    QTest::keyClick(canvas(), Qt::Key_F9);
    EXPECT_TRUE(store().IsBreakPoint(kChannel, program_, 5));
    view_.GoToLine(2, false);
    QTest::keyClick(canvas(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(store().IsBookmark(kChannel, program_, 2));
    buffer_.SetExecLine(7);
    // a selected line, and the composition at the caret at its end
    view_.GoToLine(3, true);
    // what the input method is still composing shows at the caret and is not in the text
    QInputMethodEvent composing(QString::fromStdWString(L"\x304B\x306A"), {});
    QApplication::sendEvent(canvas(), &composing);
    EXPECT_EQ(view_.GetCompositionText(), L"\x304B\x306A");
    ASSERT_TRUE(store().GetLine(kChannel, program_, 3, line));
    EXPECT_EQ(line.find(L'\x304B'), std::wstring::npos);

    QApplication::processEvents();

    const QImage shot = widget_->grab().toImage();
    // the breakpoint's red disc in the mark column of its row (line 6 below the top line)
    const int row = (5 - view_.GetTopLine()) * view_.GetLineHeight() + view_.GetLineHeight() / 2;
    const QColor disc = shot.pixelColor(2 + view_.GetMarkSize() / 2, row);
    EXPECT_GT(disc.red(), 150);
    EXPECT_LT(disc.green(), 80);
    if (const char* path = std::getenv("TX_GUI_NC_EDITOR_SCREENSHOT")) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(path))) << path;
    }

    // Ctrl+Z through the view's keys: the committed text, then the typed words and the line break
    QInputMethodEvent done;
    QApplication::sendEvent(canvas(), &done);
    for (int i = 0; i < 10 && buffer_.CanUndo(); ++i)
        QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(StoreText(program_), loaded);
    EXPECT_FALSE(buffer_.IsModified());
}

} // namespace
