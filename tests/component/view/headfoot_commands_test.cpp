// The page view's decoration commands through the command table and real
// Qt events: the header and footer (made, typed into, clicked, deleted,
// undone and redone), the page-number and watermark dialogs, the picture
// command and the refused embedded-object command.
#include "table_view_fixture.h"

#include "component/draw/frame_image.h"
#include "component/draw/page_head_foot.h"
#include "component/draw/rectangle.h"
#include "component/draw/rotate_char.h"
#include "component/draw/text_frame.h"
#include "component/draw/wmf_frame.h"
#include "component/model/table_page.h"
#include "component/view/decoration_commands.h"
#include "component/view/text_frame_sheet.h"
#include "component/view/tools/draw_tool.h"
#include "component/view/undo_manager.h"
#include "component/view/view_commands.h"
#include "tests/component/draw/metafile_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>

namespace lanmo::test {
namespace {

// Answers the decoration dialogs from what a test sets.
class ScriptedDecorationDialogs : public DecorationDialogs {
public:
    // The text frame's sheet reaches these dialogs as in the editor.
    ScriptedDecorationDialogs()
    {
        // Installs this object as the decoration dialogs and as the text frame sheet's runner, so
        // the view's commands and the sheet reach the scripted answers below instead of real
        // windows.
        InstallDecorationDialogs(this);
        InstallTextFrameSheet();
    }
    // Unhooks in the reverse order of the constructor, so that no command run after the fixture is
    // gone calls into this destroyed object.
    ~ScriptedDecorationDialogs() override
    {
        SetTextFrameSheetRunner(nullptr);
        InstallDecorationDialogs(nullptr);
    }
    // Counts the call and copies the data before the script changes it, so a test can check the
    // values the dialog opened with even when the script overwrites them; the return value stands
    // for OK (true) or Cancel (false).
    bool RunPageNumber(PageNumberDialogData& data) override
    {
        ++shown;
        seenPageNumber = data;
        if (pageNumber)
            pageNumber(data);
        return pageNumberOk;
    }
    // Unlike the page-number dialog this one has three outcomes, OK, Cancel and Clear, and the
    // test chooses which through watermarkResult.
    DialogResult RunWatermark(WatermarkDialogData& data) override
    {
        ++shown;
        if (watermark)
            watermark(data);
        return watermarkResult;
    }
    // An empty optional is read as a cancelled file dialog; a path names the file to place.
    std::optional<QString> GetPicturePath() override
    {
        ++shown;
        return picture;
    }
    // Runs the script on the sheet's data and answers OK or Cancel with textFrameSheetOk.
    bool RunTextFrameSheet(TextFrameSheetData& data) override
    {
        ++shown;
        if (textFrameSheet)
            textFrameSheet(data);
        return textFrameSheetOk;
    }

    // Counts every dialog of all four kinds, so tests compare it before and after a command, or
    // check that it stays 0 when commands are refused.
    int shown = 0;
    PageNumberDialogData seenPageNumber;
    // An empty script leaves the dialog's data as the command filled it in.
    std::function<void(PageNumberDialogData&)> pageNumber;
    bool pageNumberOk = true;
    std::function<void(WatermarkDialogData&)> watermark;
    DialogResult watermarkResult = DialogResult::Ok;
    std::optional<QString> picture;
    std::function<void(TextFrameSheetData&)> textFrameSheet;
    bool textFrameSheetOk = true;
};

// Each test builds its views through the base fixture; the scripted dialogs are a member, so they
// are installed for the whole test and removed when the fixture is destroyed.
class HeadFootCommandsTest : public TableViewTest {
protected:
    // The document's first work form, whose header, footer, pages and page settings the commands
    // change.
    CWorkForm& Form() { return *session_.Data().GetWorkForm(0); }
    // Clicks a point of the current page given in 0.1 mm.
    void ClickPage(Point p) { Click(view_->PageToWindow(p)); }
    // Null when the work form has no header or footer of that kind, or when what it holds is not a
    // CPageHeadFoot.
    CPageHeadFoot* Frame(bool header) const
    {
        CWorkForm& wf = *session_.Data().GetWorkForm(0);
        return dynamic_cast<CPageHeadFoot*>(header ? wf.GetHeader() : wf.GetFooter());
    }
    // Writes the bytes into a file of the test's directory and returns its path; a failed open is
    // reported as a failed expectation, and the path is still returned.
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // A mouse event at a point of the current page given in 0.1 mm.
    static void SendMouse(CTableView& view, QEvent::Type type, Point page, Qt::MouseButton button,
                          Qt::MouseButtons buttons)
    {
        // Page units become window pixels, then global coordinates; the event goes straight to the
        // viewport and is handled before sendEvent returns, with no event loop.
        const Point w = view.PageToWindow(page);
        const QPointF at(w.x, w.y);
        QMouseEvent e(type, at, view.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &e);
    }

    ScriptedDecorationDialogs dialogs;
};

// Runs the whole life of a header and of a footer: made, typed into, laid out, left and
// re-entered, deleted, undone and redone.
TEST_F(HeadFootCommandsTest, HeaderAndFooterAreMadeTypedIntoDeletedAndUndone)
{
    struct Case {
        int command;
        bool header;
        const char* question;
        // Near the top of the page for the header (120) and near the bottom for the footer (2830),
        // so the click lands on the frame and not on the body.
        Point inside;   // a point of the new frame, 0.1 mm
    };
    const Case cases[] = {
        {33122, true, "真的要删除页眉？", {600, 120}},
        {33123, false, "真的要删除页脚？", {600, 2830}},
    };
    // Each case gets a fresh view, which is reset at the end of the loop, so the footer case does
    // not see the header's undo steps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CTableView& view = MakeView(1000, 800, 2);
        // Fixes the zoom at 100 percent, so the page points the clicks use map to known window
        // positions.
        view.SetZoom(kZoomPercent, 100);
        // The command shows as checked only while the frame exists.
        EXPECT_FALSE(ViewCommandChecked(view, c.command));

        // Made: installed, edited, selected, checked, one undo step, modified.
        ASSERT_TRUE(view.RunCommand(c.command));
        CPageHeadFoot* frame = Frame(c.header);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->IsHeader(), c.header);
        EXPECT_NE(frame->GetEditMode(), 0);
        EXPECT_EQ(view.EditBox(), frame);
        EXPECT_EQ(EditedHeadFoot(view), frame);
        EXPECT_TRUE(ViewCommandChecked(view, c.command));
        // Making the frame is exactly one undo step, the first of this view.
        EXPECT_EQ(view.Undos().UndoCount(), 1);
        EXPECT_TRUE(session_.IsModified());
        EXPECT_TRUE(view.CaretRect().has_value());

        // Typing goes into the frame through the view's input path, not into
        // the body text.
        Commit(QStringLiteral("页眉文字"));
        Key(Qt::Key_Return);
        Commit(QStringLiteral("第二行"));
        // Typing into the frame is undone and redone in the frame itself.
        EXPECT_TRUE(view.RunCommand(viewcmd::kUndo));
        EXPECT_EQ(Frame(c.header), frame);
        EXPECT_EQ(frame->GetText(), Gbk("页眉文字\r\n"));
        EXPECT_TRUE(view.RunCommand(viewcmd::kRedo));
        EXPECT_EQ(frame->GetText(), Gbk("页眉文字\r\n第二行"));
        EXPECT_EQ(frame->GetText(), Gbk("页眉文字\r\n第二行"));
        EXPECT_FALSE(FirstBodyBox()->GetText().ToQString().contains(QStringLiteral("页眉")));
        QApplication::processEvents();
        // Bounds are laid out only when the frame is drawn; grabbing the viewport paints it. With
        // two lines a header grows up above 90 and a footer down past 2860.
        view.viewport()->grab();   // drawing lays the frame out
        if (c.header)
            EXPECT_LT(frame->GetBounds().top, 90);   // grows upward
        else
            EXPECT_GT(frame->GetBounds().bottom, 2860);   // grows downward

        // A click into the body text ends its editing; a click on the frame,
        // on the other page too, starts it again.
        ClickPage({600, 1000});
        EXPECT_EQ(frame->GetEditMode(), 0);
        EXPECT_EQ(EditedHeadFoot(view), nullptr);
        // Page 1 is made current and scrolled to 3 units above its top, so the same frame on the
        // second page is on screen for the click.
        view.SetCurrentPage(1);
        view.ScrollTo(view.PageDeskRect(1).top - 3);
        ClickPage(c.inside);
        EXPECT_EQ(view.CurrentPage(), 1);
        EXPECT_NE(frame->GetEditMode(), 0);
        EXPECT_EQ(EditedHeadFoot(view), frame);

        // Deleting asks; Cancel keeps it.
        prompts_.QueueAnswer(PromptAnswer::Cancel);
        EXPECT_TRUE(view.RunCommand(c.command));
        EXPECT_EQ(Frame(c.header), frame);
        ASSERT_FALSE(prompts_.records().empty());
        EXPECT_EQ(prompts_.records().back().text, QString::fromUtf8(c.question));
        EXPECT_EQ(prompts_.records().back().buttons, PromptButtons::OkCancel);

        // OK removes it; the step keeps the same frame, so undo puts it back
        // with its text, and redo takes it away again.
        prompts_.QueueAnswer(PromptAnswer::Ok);
        EXPECT_TRUE(view.RunCommand(c.command));
        EXPECT_EQ(Frame(c.header), nullptr);
        EXPECT_TRUE(view.Selection().empty());
        EXPECT_FALSE(ViewCommandChecked(view, c.command));
        Key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(Frame(c.header), frame);
        EXPECT_EQ(frame->GetText(), Gbk("页眉文字\r\n第二行"));
        EXPECT_EQ(frame->IsHeader(), c.header);
        // Draws the restored frame before redo takes it away again.
        view.viewport()->grab();
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Frame(c.header), nullptr);
        // Undo all the way: the frame comes back, then its making is undone;
        // redo all the way brings the same frame back with its text.
        EXPECT_TRUE(view.RunCommand(viewcmd::kUndo));
        EXPECT_EQ(Frame(c.header), frame);
        while (view.Undos().CanUndo())
            ASSERT_TRUE(view.RunCommand(viewcmd::kUndo));
        EXPECT_EQ(Frame(c.header), nullptr);
        EXPECT_EQ(view.EditBox() == frame, false);
        // Redoing all the steps ends with the deletion, so there is no frame; one undo of that
        // step restores the same frame and text.
        while (view.Undos().CanRedo())
            ASSERT_TRUE(view.RunCommand(viewcmd::kRedo));
        EXPECT_EQ(Frame(c.header), nullptr);   // the last redo deletes it again
        EXPECT_TRUE(view.RunCommand(viewcmd::kUndo));
        ASSERT_EQ(Frame(c.header), frame);
        EXPECT_EQ(frame->GetText(), Gbk("页眉文字\r\n第二行"));
        // Drops the view so the next case starts from a new one.
        view_.reset();
    }
}

// Protection is switched on after the view exists; each of the five commands listed is then both
// disabled and refused, no header is made and no dialog opens.
TEST_F(HeadFootCommandsTest, RefusedWhileTheDocumentIsProtected)
{
    CTableView& view = MakeView();
    session_.Data().m_protectType = 1;
    for (int id : {33122, 33123, 33124, 41704, 2853}) {
        EXPECT_FALSE(ViewCommandEnabled(view, id)) << id;
        EXPECT_FALSE(view.RunCommand(id)) << id;
    }
    EXPECT_EQ(Form().GetHeader(), nullptr);
    EXPECT_EQ(dialogs.shown, 0);
}

TEST_F(HeadFootCommandsTest, PageNumberDialogStoresTheSettings)
{
    // A view with three pages, the count that NumberPages returns below.
    CTableView& view = MakeView(1000, 800, 3);
    // Cancel: nothing stored.
    dialogs.pageNumberOk = false;
    dialogs.pageNumber = [](PageNumberDialogData& d) { d.format = 3; };
    EXPECT_TRUE(view.RunCommand(33124));
    EXPECT_EQ(dialogs.seenPageNumber.position, 5);   // opens with the work form's values
    EXPECT_EQ(Form().m_pageNumberFormat, 0);
    EXPECT_FALSE(session_.IsModified());

    // numberFirstPage false is stored inverted, as m_firstPageUnnumbered 1, and showTotal as
    // m_showTotalPages 1.
    dialogs.pageNumberOk = true;
    dialogs.pageNumber = [](PageNumberDialogData& d) {
        d.format = 2;
        d.position = 4;
        d.firstNumber = 5;
        d.numberFirstPage = false;
        d.showTotal = true;
    };
    EXPECT_TRUE(view.RunCommand(33124));
    EXPECT_EQ(Form().m_pageNumberFormat, 2);
    EXPECT_EQ(Form().m_pageNumberPosition, 4);
    EXPECT_EQ(Form().m_firstPageNumber, 5);
    EXPECT_EQ(Form().m_firstPageUnnumbered, 1);
    EXPECT_EQ(Form().m_showTotalPages, 1);
    EXPECT_TRUE(session_.IsModified());
    // The pages draw those numbers: page 1 none, page 3 "- 6/6 -".
    const std::vector<PageNumber> numbers = Form().NumberPages();
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0].format, 0);
    EXPECT_EQ(numbers[2].number, 6);
    // Builds the number frame for page index 2, the third page, with a view of fixed scale,
    // independent of the test's window.
    FixedScaleView fixed(100, 96);
    auto frame = MakePageNumberForPage(fixed, Form(), 2);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetText(), Gbk("- 6/6 -"));

    // A value the dialog cannot hold is refused with its reason.
    dialogs.pageNumber = [](PageNumberDialogData& d) { d.position = 12; };
    EXPECT_TRUE(view.RunCommand(33124));
    EXPECT_EQ(Form().m_pageNumberPosition, 4);
    EXPECT_FALSE(prompts_.records().empty());
}

TEST_F(HeadFootCommandsTest, WatermarkDialogStoresOrDeletes)
{
    CTableView& view = MakeView();
    struct Case {
        DialogResult result;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {DialogResult::Cancel, "保密", ""},
        {DialogResult::Ok, "保密", "保密"},
        {DialogResult::Clear, "草案", ""},   // "删除" removes it even with a text chosen
    };
    // All cases share one view and work form: Cancel first leaves the text empty, OK stores it,
    // and Clear then removes it although the dialog's text is "草案".
    for (const Case& c : cases) {
        dialogs.watermarkResult = c.result;
        dialogs.watermark = [&c](WatermarkDialogData& d) {
            d.text = QString::fromUtf8(c.text);
            d.horizontal = true;
            d.PickSize(0);
        };
        EXPECT_TRUE(view.RunCommand(41704));
        EXPECT_EQ(Form().m_watermarkText, Gbk(c.expected)) << c.text;
        // The size picked with index 0 and the horizontal flag are stored on OK and on Clear; they
        // are not checked after Cancel.
        if (c.result != DialogResult::Cancel) {
            EXPECT_EQ(Form().m_watermarkSize, 6000);
            EXPECT_EQ(Form().m_watermarkHorizontal, 1);
        }
    }
    EXPECT_TRUE(session_.IsModified());
}

TEST_F(HeadFootCommandsTest, PictureCommandPlacesAFileAtItsNaturalSize)
{
    CTableView& view = MakeView();
    CTablePage& page = *Form().GetPage(0);
    const Rect area = Form().GetTextArea();
    struct Case {
        const char* name;
        QByteArray bytes;
        bool placed;
        Size size;   // 0.1 mm
    };
    // Only the metafile is placed; its expected size, 254 by 127 tenths of a millimetre, is one
    // inch by half an inch, the ratio of its 1440 by 720 extent. The GIF and the broken file are
    // each refused with one prompt.
    const Case cases[] = {
        {"halves.wmf", RedBlueHalves().Placeable(0, 0, 1440, 720, 1440), true, {254, 127}},
        {"picture.gif", QByteArray("GIF89a"), false, {}},
        {"broken.wmf", QByteArray("not a metafile"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = page.Objects().size();
        const std::size_t asked = prompts_.records().size();
        // Each case hands the path of its own file to the picture command through the scripted
        // file dialog.
        dialogs.picture = Write(c.name, c.bytes);
        EXPECT_TRUE(view.RunCommand(2853));
        ASSERT_EQ(page.Objects().size(), before + (c.placed ? 1 : 0));
        if (!c.placed) {
            // Told why, nothing placed.
            EXPECT_EQ(prompts_.records().size(), asked + 1);
            continue;
        }
        CBasicObj* obj = page.Objects().back().get();
        EXPECT_TRUE(dynamic_cast<CWMFFrame*>(obj));
        EXPECT_EQ(view.SelectedObject(), obj);
        const Rect b = obj->GetBounds();
        // The picture is placed at the top-left corner of the work form's text area.
        EXPECT_EQ(b, (Rect{area.left, area.top, area.left + c.size.cx, area.top + c.size.cy}));
        // One step takes it away again.
        EXPECT_TRUE(view.RunCommand(viewcmd::kUndo));
        EXPECT_EQ(page.Objects().size(), before);
    }
    // Cancelling the file dialog places nothing.
    dialogs.picture.reset();
    EXPECT_TRUE(view.RunCommand(2853));
    EXPECT_TRUE(page.Objects().empty());
}

TEST_F(HeadFootCommandsTest, TextBoxToolDrawsAnEmptyTextFrame)
{
    CTableView& view = MakeView();
    view.SetZoom(kZoomPercent, 100);
    // Chooses the text box tool; the drag below, press, two moves and release, is what draws the
    // box.
    ASSERT_TRUE(view.RunCommand(2884));
    auto mouse = [&](QEvent::Type type, Point page, Qt::MouseButton button, Qt::MouseButtons buttons) {
        SendMouse(view, type, page, button, buttons);
    };
    mouse(QEvent::MouseButtonPress, {300, 400}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {500, 500}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {800, 700}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {800, 700}, Qt::LeftButton, Qt::NoButton);
    CTablePage& page = *Form().GetPage(0);
    ASSERT_EQ(page.Objects().size(), 1u);
    auto* box = dynamic_cast<CTextFrame*>(page.Objects().front().get());
    ASSERT_TRUE(box);
    EXPECT_STREQ(box->GetRuntimeClass().name, "CTextFrame");
    // Normalized, so the check holds whichever corner the drag started from.
    const Rect b = box->GetBounds().Normalized();
    // The window's pixels round the page units a little.
    EXPECT_NEAR(b.left, 300, 3);
    EXPECT_NEAR(b.top, 400, 3);
    EXPECT_NEAR(b.right, 800, 3);
    EXPECT_NEAR(b.bottom, 700, 3);
    EXPECT_EQ(box->GetText(), GbkString());
    // The tool falls back to selection after one box.
    EXPECT_EQ(view.ToolType(), kSelectToolType);   // one box per choice of the tool
    EXPECT_TRUE(view.RunCommand(viewcmd::kUndo));
    EXPECT_TRUE(page.Objects().empty());
}

// The text-circle tool: a drag makes a circular frame holding "1" that
// stays square, selected, one undo step.
TEST_F(HeadFootCommandsTest, TextCircleToolDrawsACircleHoldingOne)
{
    CTableView& view = MakeView();
    view.SetZoom(kZoomPercent, 100);
    ASSERT_TRUE(view.RunCommand(33114));
    EXPECT_EQ(view.ToolType(), kTextCircleTool);
    auto mouse = [&](QEvent::Type type, Point page, Qt::MouseButton button, Qt::MouseButtons buttons) {
        SendMouse(view, type, page, button, buttons);
    };
    // The drag is 500 wide and 200 high; the circle takes the longer side, 500, for both.
    mouse(QEvent::MouseButtonPress, {300, 400}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {500, 450}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {800, 600}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {800, 600}, Qt::LeftButton, Qt::NoButton);
    CTablePage& page = *Form().GetPage(0);
    ASSERT_EQ(page.Objects().size(), 1u);
    auto* circle = dynamic_cast<CTextFrame*>(page.Objects().front().get());
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->GetFrameKind(), CTextFrame::kCircleFrame);
    EXPECT_EQ(circle->GetText(), Gbk("1"));
    const Rect b = circle->GetBounds().Normalized();
    EXPECT_NEAR(b.left, 300, 3);
    EXPECT_NEAR(b.top, 400, 3);
    EXPECT_NEAR(b.Width(), 500, 3);
    EXPECT_EQ(b.Width(), b.Height());   // the shorter side follows the longer
    EXPECT_EQ(view.SelectedObject(), circle);
    EXPECT_EQ(view.ToolType(), kSelectToolType);
    EXPECT_TRUE(view.RunCommand(viewcmd::kUndo));
    EXPECT_TRUE(page.Objects().empty());
}

TEST_F(HeadFootCommandsTest, EmbeddedObjectsAreRefusedWithAMessage)
{
    CTableView& view = MakeView();
    // The command is handled, with one Information prompt and nothing added to the page.
    EXPECT_TRUE(view.RunCommand(57856));
    ASSERT_EQ(prompts_.records().size(), 1u);
    EXPECT_EQ(prompts_.records()[0].icon, PromptIcon::Information);
    EXPECT_TRUE(Form().GetPage(0)->Objects().empty());
}

TEST_F(HeadFootCommandsTest, DoubleClickAsksForTheRotatedCharacter)
{
    CTableView& view = MakeView();
    view.SetZoom(kZoomPercent, 100);
    auto made = std::make_unique<CRotateChar>();
    made->SetBounds(500, 500, 600, 600);
    made->SetChar(Gbk("甲"));
    CRotateChar* rc = made.get();
    Form().GetPage(0)->AddObject(view, std::move(made));
    // The queued input answers the prompt the double-click opens; of the two characters typed, the
    // frame keeps only "乙".
    prompts_.QueueInput(QStringLiteral("乙丙"));
    const QPointF at = [&] {
        // Five units inside the top-left corner of the character's bounds.
        const Point p = view.PageToWindow({rc->GetBounds().left + 5, rc->GetBounds().top + 5});
        return QPointF(p.x, p.y);
    }();
    QMouseEvent press(QEvent::MouseButtonDblClick, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    ASSERT_FALSE(prompts_.records().empty());
    EXPECT_EQ(prompts_.records().back().caption, QStringLiteral("旋转字"));
    EXPECT_EQ(rc->GetChar(), Gbk("乙"));   // only the first character is kept
}

// The general object-properties command, enabled for any selected object.
constexpr int kObjectProperties = 33158;

// The object-properties command on a selected text frame runs the sheet
// "文字框属性" and applies the page showing at OK as one undo step.
TEST_F(HeadFootCommandsTest, TextFrameSheetAppliesThePageShowingAsOneUndoStep)
{
    // Each case fills values on several pages of the sheet but names one page in d.page; only that
    // page's values are applied, so the values set on another page must not show in the check.
    struct Case {
        const char* what;
        std::function<void(TextFrameSheetData&)> fill;
        std::function<void(const CTextFrame&)> check;
    };
    const Case cases[] = {
        {"position",
         [](TextFrameSheetData& d) {
             d.page = TextFrameSheetData::kPositionPage;
             // Sheet values are in millimetres and bounds in tenths: left 20, top 30, width 40,
             // height 15 give the rectangle 200, 300, 600, 450.
             d.left = 20;
             d.top = 30;
             d.width = 40;
             d.height = 15;
             d.name = Gbk("标题框");
             d.noPrint = true;   // another page: not applied
         },
         [](const CTextFrame& f) {
             EXPECT_EQ(f.GetBounds().Normalized(), (Rect{200, 300, 600, 450}));
             EXPECT_EQ(f.GetObjectName(), Gbk("标题框"));
             EXPECT_EQ(f.GetNoPrint(), 0);
         }},
        {"appearance",
         [](TextFrameSheetData& d) {
             d.page = TextFrameSheetData::kAppearancePage;
             d.borderStyle = kPenDoubleThin;
             d.borderColor = 0x0000FF;
             d.transparent = false;
             d.fillColor = 0x00FF00;
             d.sides = {1, 0, 1, 0};
         },
         [](const CTextFrame& f) {
             EXPECT_EQ(f.GetPenStyle(), kPenDoubleThin);
             EXPECT_EQ(f.GetPenColor(), 0x0000FFu);
             EXPECT_EQ(f.GetTransparent(), 0);
             // Only the low 24 bits of the fill colour are compared.
             EXPECT_EQ(f.GetFillColor() & 0xFFFFFF, 0x00FF00u);
             EXPECT_EQ(f.GetSides(), (CTextFrame::Sides{1, 0, 1, 0}));
         }},
        {"other",
         [](TextFrameSheetData& d) {
             d.page = TextFrameSheetData::kOtherPage;
             d.noPrint = true;
             d.inputMenu = Gbk("城市");
             d.inputReplaces = false;
             // Left stays 100, the frame's own value, because this is not the position page.
             d.left = 99;   // another page: not applied
         },
         [](const CTextFrame& f) {
             EXPECT_EQ(f.GetNoPrint(), 1);
             EXPECT_EQ(f.GetInputMenu(), Gbk("城市"));
             EXPECT_FALSE(f.InputReplaces());
             EXPECT_EQ(f.GetBounds().Normalized().left, 100);
         }},
    };
    // A new view and frame per case; adding the frame with AddObject leaves no undo step, which is
    // why no undo remains once the sheet's step is undone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTableView& view = MakeView();
        auto made = std::make_unique<CTextFrame>();
        made->SetBounds(100, 100, 400, 300);
        CTextFrame* frame = made.get();
        Form().GetPage(0)->AddObject(view, std::move(made));
        // The command stays disabled until the frame is selected.
        EXPECT_FALSE(ViewCommandEnabled(view, kObjectProperties));   // nothing selected
        view.Select(frame);
        ASSERT_TRUE(ViewCommandEnabled(view, kObjectProperties));
        const int before = dialogs.shown;
        dialogs.textFrameSheet = c.fill;
        EXPECT_TRUE(view.RunCommand(kObjectProperties));
        EXPECT_EQ(dialogs.shown, before + 1);
        c.check(*frame);
        EXPECT_TRUE(session_.IsModified());
        // One step puts every value back.
        ASSERT_TRUE(view.RunCommand(viewcmd::kUndo));
        // Reads the first object of the page afresh after undo instead of using the old pointer.
        CTextFrame* back = dynamic_cast<CTextFrame*>(Form().GetPage(0)->Objects().front().get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetBounds().Normalized(), (Rect{100, 100, 400, 300}));
        EXPECT_EQ(back->GetPenStyle(), kPenNull);
        EXPECT_EQ(back->GetNoPrint(), 0);
        EXPECT_EQ(back->GetInputMenu(), GbkString());
        EXPECT_FALSE(view.Undos().CanUndo());
        dialogs.textFrameSheet = nullptr;
    }
}

TEST_F(HeadFootCommandsTest, TextFrameSheetCancelledOrRefusedChangesNothing)
{
    CTableView& view = MakeView();
    auto made = std::make_unique<CTextFrame>();
    made->SetBounds(100, 100, 400, 300);
    CTextFrame* frame = made.get();
    Form().GetPage(0)->AddObject(view, std::move(made));
    view.Select(frame);
    // The sheet is cancelled after the script moved the frame: bounds unchanged and no undo step.
    dialogs.textFrameSheet = [](TextFrameSheetData& d) { d.left = 50; };
    dialogs.textFrameSheetOk = false;
    EXPECT_TRUE(view.RunCommand(kObjectProperties));
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(frame->GetBounds().Normalized(), (Rect{100, 100, 400, 300}));
    EXPECT_FALSE(view.Undos().CanUndo());
    // A value the sheet's lists do not offer is refused as a whole.
    dialogs.textFrameSheetOk = true;
    dialogs.textFrameSheet = [](TextFrameSheetData& d) {
        d.page = TextFrameSheetData::kPositionPage;
        d.width = -5;
    };
    EXPECT_TRUE(view.RunCommand(kObjectProperties));
    EXPECT_EQ(dialogs.shown, 2);
    EXPECT_EQ(frame->GetBounds().Normalized(), (Rect{100, 100, 400, 300}));
    EXPECT_FALSE(view.Undos().CanUndo());   // no empty step either
}

// The text-frame properties command, enabled only for a text frame or for a header or footer being
// edited.
constexpr int kTextFrameProperties = 33063;

// "文字框属性(&O)..." of a text frame's context menu, chosen with a real
// right click, opens the frame's sheet and applies it as one undo step.
TEST_F(HeadFootCommandsTest, TextFrameContextMenuItemOpensTheSheet)
{
    CTableView& view = MakeView();
    auto made = std::make_unique<CTextFrame>();
    made->SetBounds(100, 100, 400, 300);
    CTextFrame* frame = made.get();
    Form().GetPage(0)->AddObject(view, std::move(made));
    EXPECT_FALSE(ViewCommandEnabled(view, kTextFrameProperties));   // nothing selected
    view.Select(frame);
    ASSERT_TRUE(ViewCommandEnabled(view, kTextFrameProperties));
    // In this mode a right click opens the context menu; the chooser gets its items and returns
    // the index of the item to run, or nullopt to dismiss the menu.
    view.SetContextMenuMode(1);
    QStringList offered;
    view.SetMenuChooser([&](const QStringList& items, QPoint) -> std::optional<int> {
        offered = items;
        const qsizetype at = items.indexOf(QStringLiteral("文字框属性(&O)..."));
        return at < 0 ? std::nullopt : std::optional<int>(int(at));
    });
    dialogs.textFrameSheet = [](TextFrameSheetData& d) {
        d.page = TextFrameSheetData::kOtherPage;
        d.noPrint = true;
    };
    // The right click on the selected frame shows the menu, chooses the item and runs the sheet
    // before sendEvent returns.
    SendMouse(view, QEvent::MouseButtonPress, {250, 200}, Qt::RightButton, Qt::RightButton);
    ASSERT_TRUE(offered.contains(QStringLiteral("文字框属性(&O)..."))) << offered.join(',').toStdString();
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(frame->GetNoPrint(), 1);
    EXPECT_TRUE(session_.IsModified());
    ASSERT_TRUE(view.RunCommand(viewcmd::kUndo));
    auto* back = dynamic_cast<CTextFrame*>(Form().GetPage(0)->Objects().front().get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetNoPrint(), 0);
    EXPECT_FALSE(view.Undos().CanUndo());
    dialogs.textFrameSheet = nullptr;
}

// The same item of a header or footer being edited works on that frame, which
// is the edit box then rather than a selected object; other objects have no
// text-frame sheet.
TEST_F(HeadFootCommandsTest, TextFramePropertiesCommandTakesTheEditedHeaderOrOnlyTextFrames)
{
    // Runs for both the header command and the footer command; each run makes a frame that is
    // being edited rather than selected.
    for (const int command : {33122, 33123}) {
        SCOPED_TRACE(command);
        CTableView& view = MakeView();
        ASSERT_TRUE(view.RunCommand(command));   // made, and being edited
        CPageHeadFoot* frame = Frame(command == 33122);
        ASSERT_TRUE(frame);
        ASSERT_NE(frame->GetEditMode(), 0);
        ASSERT_TRUE(ViewCommandEnabled(view, kTextFrameProperties));
        const int before = dialogs.shown;
        dialogs.textFrameSheet = [](TextFrameSheetData& d) {
            d.page = TextFrameSheetData::kOtherPage;
            d.noPrint = true;
        };
        EXPECT_TRUE(view.RunCommand(kTextFrameProperties));
        EXPECT_EQ(dialogs.shown, before + 1);
        EXPECT_EQ(frame->GetNoPrint(), 1);
        // Undo takes back only the sheet's change; the frame made by the command stays.
        ASSERT_TRUE(view.RunCommand(viewcmd::kUndo));   // the sheet's step only
        ASSERT_TRUE(Frame(command == 33122));
        EXPECT_EQ(Frame(command == 33122)->GetNoPrint(), 0);
        dialogs.textFrameSheet = nullptr;
    }
    // A plain rectangle takes the general properties command but not the text-frame one.
    CTableView& view = MakeView();
    auto rect = std::make_unique<CRectangle>();
    rect->SetBounds(100, 100, 400, 300);
    CBasicObj* shape = rect.get();
    Form().GetPage(0)->AddObject(view, std::move(rect));
    view.Select(shape);
    EXPECT_TRUE(ViewCommandEnabled(view, kObjectProperties));
    EXPECT_FALSE(ViewCommandEnabled(view, kTextFrameProperties));
}

// The widgets of the sheet: the values shown, the page showing, and the
// appearance choices a round frame does not offer.
TEST_F(HeadFootCommandsTest, TextFrameSheetWidgetsShowAndReturnTheValues)
{
    // The sheet's widgets are driven directly, with no view and no command.
    CTextFrame rect;
    rect.SetBounds(100, 200, 600, 500);
    TextFrameSheetData d = TextFrameSheetData::From(rect);
    TextFramePropertySheet sheet(d);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("文字框属性"));
    ASSERT_EQ(sheet.tabs()->count(), 3);
    EXPECT_EQ(sheet.tabs()->tabText(0), QStringLiteral("位置尺寸"));
    EXPECT_EQ(sheet.tabs()->tabText(1), QStringLiteral("外观"));
    EXPECT_EQ(sheet.tabs()->tabText(2), QStringLiteral("其它"));
    // Bounds in tenths become millimetres: left 100 shows 10.0, and height 500 minus 200 shows
    // 30.0.
    EXPECT_DOUBLE_EQ(sheet.left()->value(), 10.0);
    EXPECT_DOUBLE_EQ(sheet.heightBox()->value(), 30.0);
    EXPECT_EQ(sheet.borderStyle()->count(), 12);   // with the four compound styles
    sheet.widthBox()->setValue(42.5);
    sheet.name()->setText(QStringLiteral("框一"));
    sheet.borderStyle()->setCurrentIndex(sheet.borderStyle()->findData(int(kPenTopFatBottomThin)));
    // Clearing side 1 gives sides 1, 0, 1, 1; checking appends gives inputReplaces false.
    sheet.side(1)->setChecked(false);
    sheet.appends()->setChecked(true);
    sheet.inputMenu()->setText(QStringLiteral("甲|乙"));
    // The tab showing when the data is read decides the page the data names.
    sheet.tabs()->setCurrentIndex(1);
    const TextFrameSheetData out = sheet.Data();
    EXPECT_EQ(out.page, TextFrameSheetData::kAppearancePage);
    EXPECT_DOUBLE_EQ(out.width, 42.5);
    EXPECT_EQ(out.name, Gbk("框一"));
    EXPECT_EQ(out.borderStyle, kPenTopFatBottomThin);
    EXPECT_EQ(out.sides, (CTextFrame::Sides{1, 0, 1, 1}));
    EXPECT_FALSE(out.inputReplaces);
    EXPECT_EQ(out.inputMenu, Gbk("甲|乙"));
    // An empty message from Check means the values are accepted.
    EXPECT_TRUE(out.Check().isEmpty());

    // A view is made only because SetFrameKind needs one.
    CTableView& view = MakeView();
    CTextFrame circle;
    circle.SetBounds(0, 0, 300, 300);
    circle.SetFrameKind(view, CTextFrame::kCircleFrame);
    TextFramePropertySheet round(TextFrameSheetData::From(circle));
    // A round frame offers 8 border styles instead of 12, and its picture mode and side boxes are
    // disabled.
    EXPECT_EQ(round.borderStyle()->count(), 8);
    EXPECT_FALSE(round.pictureMode()->isEnabled());
    EXPECT_FALSE(round.side(0)->isEnabled());
}

} // namespace
} // namespace lanmo::test
