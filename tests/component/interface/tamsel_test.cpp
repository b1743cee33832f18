/*
 * Tests of the Tamsel control's interface operations, mostly against RecordingView, a page view
 * given with SetActivePageView that records the command numbers it receives, its zoom and its
 * redraws. The fixture builds IPage, IWorkSheete, IObject, ITable and IEmend from one
 * InterfaceHandle of the control, and Run clears the recorded commands, runs one operation and
 * returns what it sent. Other tests work on the control's own document: saving and opening,
 * inserting pictures, exporting page images, properties kept in a byte array, events, font lists,
 * field-name normalisation and the FTP server setting.
 */
#include "component/interface/command_ids.h"
#include "component/interface/tamsel.h"
#include "component/draw/frame_image.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/view/document_session.h"
#include "platform/prompt.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace lanmo {
namespace {

// A page view that records the commands it receives.
class RecordingView : public PageViewTarget {
public:
    // Command numbers in the order received; Run clears it before each operation.
    std::vector<int> commands;
    // Starts at 100; SetZoom stores any value unchecked, so the tests see exactly what the control
    // passed on.
    int zoom = 100;
    // Counted across a whole test, never reset by Run.
    int redraws = 0;
    bool ownPrintDialog = false;
    void Command(int id) override { commands.push_back(id); }
    void SetOwnPrintDialog(bool on) override { ownPrintDialog = on; }
    int Zoom() const override { return zoom; }
    void SetZoom(int percent) override { zoom = percent; }
    void Redraw() override { ++redraws; }
};

class TamselTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so control exists before handle is taken from it and
    // the handles are built from handle.
    Tamsel control;
    RecordingView view;
    InterfaceHandle handle{control.GetInterface()};
    IPage page{handle};
    IWorkSheete sheet{handle};
    IObject object{handle};
    ITable table{handle};
    IEmend emend{handle};

    std::vector<int> Run(const std::function<void()>& op)
    {
        view.commands.clear();
        op();
        return view.commands;
    }
};

TEST_F(TamselTest, SendOperationsSendTheirCommandNumbers)
{
    struct Case { const char* name; std::function<void()> op; std::vector<int> sent; };
    // An empty list means the argument is not supported and nothing is sent: InsertWorksheet 1 and
    // 3, PasteWorksheet 1, InsertRow 0, InsertColumn 3, FillCells 4; InsertRow with no argument
    // sends a number of its own.
    const std::vector<Case> cases = {
        {"PageSetup", [&] { page.PageSetup(); }, {2873}},
        {"Print", [&] { static_cast<ComponentInterface&>(control).Print(); }, {57607}},
        {"PrintPreview", [&] { control.PrintPreview(); }, {57609}},
        {"Undo", [&] { control.Undo(); }, {57643}},
        {"Redo", [&] { control.Redo(); }, {57644}},
        {"Cut", [&] { control.Cut(); }, {57635}},
        {"Copy", [&] { control.Copy(); }, {57634}},
        {"Paste", [&] { control.Paste(); }, {57637}},
        {"Delete", [&] { control.Delete(); }, {57632}},
        {"SelectAll", [&] { control.SelectAll(); }, {57642}},
        {"Find", [&] { control.Find(); }, {57636}},
        {"Replace", [&] { control.Replace(); }, {57641}},
        {"InsertDateTime", [&] { control.InsertDateTime(); }, {179}},
        {"InsertPageNumber", [&] { control.InsertPageNumber(); }, {33124}},
        {"EditHeader", [&] { page.EditHeader(); }, {33122}},
        {"EditFooter", [&] { page.EditFooter(); }, {33123}},
        {"AddBlankPage", [&] { page.AddBlankPage(); }, {2915}},
        {"DeletePage", [&] { page.DeletePage(); }, {33058}},
        {"FillData", [&] { control.FillData(); }, {33145}},
        {"InsertWorksheet 0", [&] { sheet.InsertWorksheet(0); }, {33357}},
        {"InsertWorksheet 1", [&] { sheet.InsertWorksheet(1); }, {}},
        {"InsertWorksheet 2", [&] { sheet.InsertWorksheet(2); }, {33164}},
        {"InsertWorksheet 3", [&] { sheet.InsertWorksheet(3); }, {}},
        {"PasteWorksheet 0", [&] { sheet.PasteWorksheet(0); }, {33228}},
        {"PasteWorksheet 1", [&] { sheet.PasteWorksheet(1); }, {}},
        {"PasteWorksheet 2", [&] { sheet.PasteWorksheet(2); }, {33230}},
        {"CopyWorksheet", [&] { sheet.CopyWorksheet(); }, {33227}},
        {"DeleteWorksheet", [&] { sheet.DeleteWorksheet(); }, {2945}},
        {"RenameWorksheet", [&] { sheet.RenameWorksheet(); }, {2946}},
        {"AlignLeft", [&] { object.AlignLeft(); }, {33025}},
        {"AlignRight", [&] { object.AlignRight(); }, {33044}},
        {"AlignTop", [&] { object.AlignTop(); }, {33034}},
        {"AlignBottom", [&] { object.AlignBottom(); }, {33035}},
        {"AlignCenterHorizontal", [&] { object.AlignCenterHorizontal(); }, {33038}},
        {"AlignCenterVertical", [&] { object.AlignCenterVertical(); }, {33037}},
        {"SameWidth", [&] { object.SameWidth(); }, {33341}},
        {"SameHeight", [&] { object.SameHeight(); }, {33342}},
        {"SameSize", [&] { object.SameSize(); }, {33343}},
        {"SpaceEvenlyHorizontal", [&] { object.SpaceEvenlyHorizontal(); }, {33339}},
        {"SpaceEvenlyVertical", [&] { object.SpaceEvenlyVertical(); }, {33340}},
        {"BringToTop", [&] { object.BringToTop(); }, {33045}},
        {"SendToBottom", [&] { object.SendToBottom(); }, {33046}},
        {"BringForward", [&] { object.BringForward(); }, {33047}},
        {"SendBackward", [&] { object.SendBackward(); }, {33048}},
        {"Group", [&] { object.Group(); }, {33159}},
        {"Ungroup", [&] { object.Ungroup(); }, {33160}},
        {"LockSelectionAbsolutely", [&] { object.LockSelectionAbsolutely(); }, {33155}},
        {"ShowObjectProperties", [&] { object.ShowObjectProperties(); }, {33158}},
        {"DrawTable", [&] { table.DrawTable(); }, {2897}},
        {"EraseTableLines", [&] { table.EraseTableLines(); }, {2898}},
        {"MergeCells", [&] { table.MergeCells(); }, {2930}},
        {"SplitCell", [&] { table.SplitCell(); }, {2931}},
        {"SplitTableHorizontal", [&] { table.SplitTableHorizontal(); }, {2982}},
        {"SplitTableVertical", [&] { table.SplitTableVertical(); }, {33118}},
        {"MergeTablesHorizontal", [&] { table.MergeTablesHorizontal(); }, {2983}},
        {"MergeTablesVertical", [&] { table.MergeTablesVertical(); }, {33119}},
        {"InsertRow omitted", [&] { table.InsertRow(); }, {2919}},
        {"InsertRow 1", [&] { table.InsertRow(1); }, {2918}},
        {"InsertRow 0", [&] { table.InsertRow(0); }, {}},
        {"InsertColumn 1", [&] { table.InsertColumn(1); }, {2926}},
        {"InsertColumn 2", [&] { table.InsertColumn(2); }, {2927}},
        {"InsertColumn 3", [&] { table.InsertColumn(3); }, {}},
        {"EqualRowHeights", [&] { table.EqualRowHeights(); }, {2978}},
        {"EqualColumnWidths", [&] { table.EqualColumnWidths(); }, {2979}},
        {"TableAppearance", [&] { table.TableAppearance(); }, {33073}},
        {"InsertCellComment", [&] { table.InsertCellComment(); }, {33138}},
        {"Sort", [&] { table.Sort(); }, {33009}},
        {"FillCells 0", [&] { table.FillCells(0); }, {33165}},
        {"FillCells 1", [&] { table.FillCells(1); }, {33169}},
        {"FillCells 2", [&] { table.FillCells(2); }, {33167}},
        {"FillCells 3", [&] { table.FillCells(3); }, {33168}},
        {"FillCells 4", [&] { table.FillCells(4); }, {}},
        {"ShowFillSequence", [&] { table.ShowFillSequence(); }, {33171}},
        {"InputFormula", [&] { table.InputFormula(); }, {2981}},
        {"GrowFont", [&] { control.GrowFont(); }, {41716}},
        {"ShrinkFont", [&] { control.ShrinkFont(); }, {41715}},
        {"FontDialog", [&] { control.FontDialog(); }, {57696}},
        {"ParagraphDialog", [&] { control.ParagraphDialog(); }, {2995}},
        {"AcceptRejectRevisions", [&] { emend.AcceptRejectRevisions(); }, {33362}},
    };
    // Without a page view nothing is sent and nothing breaks.
    control.SetActivePageView(nullptr);
    // First pass with no page view: every operation must send nothing and must not throw.
    for (const Case& c : cases)
        EXPECT_TRUE(Run(c.op).empty()) << c.name;
    control.SetActivePageView(&view);
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.op), c.sent) << c.name;
    // Redraws are counted over the whole second pass, so no other case in the list may redraw.
    EXPECT_EQ(view.redraws, 2);   // after both table merges
}

TEST_F(TamselTest, InsertObjectKinds)
{
    const std::vector<int> expected = {33068, 33075, 33231, 33185, 33161, 33134, 33176, 33182, 33181,
                                       2867,  33180, 2853,  2863,  33178, 33137, 33162, 33183, 2864,
                                       33232, 33338, 2866,  33070, 33114, 2884,  41704, 2852,  57856};
    control.SetActivePageView(&view);
    // The kind is the index into expected: kinds 0 to 26 each send exactly one command.
    for (int kind = 0; kind < 27; ++kind)
        EXPECT_EQ(Run([&] { object.InsertObject(kind); }), std::vector<int>{expected[static_cast<std::size_t>(kind)]}) << kind;
    // Kinds outside 0 to 26 send nothing.
    for (int kind : {-1, 27, 1000})
        EXPECT_TRUE(Run([&] { object.InsertObject(kind); }).empty()) << kind;
}

TEST_F(TamselTest, ZoomIsAcceptedOnlyFromTenToFourHundred)
{
    control.SetActivePageView(nullptr);
    // With no page view the zoom reads 100.
    EXPECT_EQ(control.GetZoom(), 100);
    control.SetActivePageView(&view);
    // Cases run in order on one view: out-of-range values are ignored, not clamped. After 400,
    // both 401 and 0 leave 400; clamping would have turned 0 into 10.
    view.zoom = 150;
    struct Case { int set; int expected; };
    for (const Case c : {Case{10, 10}, Case{9, 10}, Case{400, 400}, Case{401, 400}, Case{0, 400}, Case{75, 75}}) {
        control.SetZoom(c.set);
        EXPECT_EQ(control.GetZoom(), c.expected) << c.set;
    }
}

TEST_F(TamselTest, QueriesWithoutAPageViewAnswerFromTheDocument)
{
    // The control always holds a document: a new one has one page.
    EXPECT_EQ(page.GetPageCount(), 1);
    // A new control's document starts unmodified.
    EXPECT_FALSE(control.IsModified());
    control.SetActivePageView(&view);
    EXPECT_EQ(page.GetPageCount(), 1);
    // Page 0 and an empty path fail even with a view.
    EXPECT_FALSE(page.ExportPageImage(QStringLiteral("/tmp/x.png"), 0, 100, false));
    EXPECT_FALSE(page.ExportPageImage(QString(), 1, 100, false));
}

// The document operations reach the control's own document: a page added,
// saved, opened again, with the host told around the load and the save.
TEST_F(TamselTest, DocumentOperationsDriveTheControlsDocument)
{
    ScriptedPromptService prompts;
    std::vector<int> events;
    control.SetEventHandler([&](const ComponentEvent& e) { events.push_back(static_cast<int>(e.id)); });
    // The saved file is reused by the open below and by the failing open with ".missing" added.
    const QString path = QString::fromStdString(::testing::TempDir()) + QStringLiteral("/tamsel_doc.kwd");

    EXPECT_FALSE(control.IsModified());
    page.AddBlankPage();
    EXPECT_EQ(page.GetPageCount(), 2);
    ASSERT_TRUE(control.SaveDocument(path));
    // Saving raises 7 then 8 around the write; opening raises 5 then 6 around the load.
    EXPECT_EQ(events, (std::vector<int>{7, 8}));
    // The page added above marked the document modified; a successful save clears that.
    EXPECT_FALSE(control.IsModified());

    control.NewDocument();
    EXPECT_EQ(page.GetPageCount(), 1);
    events.clear();
    ASSERT_TRUE(static_cast<ComponentInterface&>(control).OpenDocument(path));
    EXPECT_EQ(events, (std::vector<int>{5, 6}));
    EXPECT_EQ(page.GetPageCount(), 2);

    // With a page view the page commands go to its command table instead.
    control.SetActivePageView(&view);
    // With a view the command is only sent: the page count stays 2, so the document itself is not
    // changed directly.
    EXPECT_EQ(Run([&] { page.AddBlankPage(); }), (std::vector<int>{2915}));
    EXPECT_EQ(page.GetPageCount(), 2);
    EXPECT_EQ(Run([&] { page.DeletePage(); }), (std::vector<int>{33058}));

    // A path that cannot be opened fails and says so through the prompts.
    EXPECT_FALSE(control.OpenDocument(path + QStringLiteral(".missing"), {}, false, false));
}

// Pictures in and out through the control: a picture file placed on the
// page and a background picture show up in the exported page image.
TEST_F(TamselTest, PicturesGoInAndPagesComeOutAsImages)
{
    ScriptedPromptService prompts;
    const QString dir = QString::fromStdString(::testing::TempDir());
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(dir + QStringLiteral("/red.bmp")));
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    ASSERT_TRUE(blue.save(dir + QStringLiteral("/blue.bmp")));

    // Refused before anything changes: other kinds of file, missing pictures.
    object.InsertPictureFile(100, 100, 600, 600, dir + QStringLiteral("/red.bmp.txt"));
    EXPECT_FALSE(page.SetPageBackground(dir + QStringLiteral("/missing.bmp"), 1));
    // Neither refused call marks the document modified.
    EXPECT_FALSE(control.IsModified());

    // The picture in a 50 mm square at 10 mm from the corner (at 96 dpi and
    // 100 %: pixels 38 to 227), the background tiled everywhere else.
    object.InsertPictureFile(100, 100, 600, 600, dir + QStringLiteral("/red.bmp"));
    ASSERT_TRUE(page.SetPageBackground(dir + QStringLiteral("/blue.bmp"), 1));
    EXPECT_TRUE(control.IsModified());

    const QString out = dir + QStringLiteral("/page.png");
    QFile::remove(out);
    ASSERT_TRUE(page.ExportPageImage(out, 1, 100, false));
    QImage image(out);
    ASSERT_EQ(image.size(), QSize(794, 1123));
    // (130, 130) lies inside the picture's pixels 38 to 227, so it is red; (700, 1000) is outside
    // it, so the tiled background shows blue.
    EXPECT_EQ(image.pixelColor(130, 130), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(700, 1000), QColor(0, 0, 255));
    // Page 2 does not exist: nothing is written.
    EXPECT_FALSE(page.ExportPageImage(dir + QStringLiteral("/none.png"), 2, 100, false));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/none.png")));
}

// A picture file lands on the current page as a framed picture holding the
// file's bytes, becomes the selection and has the page view redraw; a file
// that is not a usable picture changes nothing.
TEST_F(TamselTest, InsertedPictureIsPlacedSelectedAndRedrawn)
{
    ScriptedPromptService prompts;
    const QString dir = QString::fromStdString(::testing::TempDir());
    QImage green(30, 20, QImage::Format_RGB32);
    green.fill(QColor(0, 160, 0));
    const QString picture = dir + QStringLiteral("/green.bmp");
    ASSERT_TRUE(green.save(picture));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QFile fake(dir + QStringLiteral("/fake.bmp"));
    // Four refused inputs: fake.bmp starts like a bitmap but is not one, green.bmp.txt is a real
    // bitmap with another extension, then a missing file and an empty path.
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly) && fake.write("BM not a bitmap") > 0);
    fake.close();
    QFile::remove(dir + QStringLiteral("/green.bmp.txt"));
    ASSERT_TRUE(QFile::copy(picture, dir + QStringLiteral("/green.bmp.txt")));

    control.SetActivePageView(&view);
    // The current page is looked up once; every check reads its objects through this pointer.
    const CTablePage* current = control.Session().CurrentWorkForm()->GetPage(control.Session().CurrentPageIndex());
    ASSERT_NE(current, nullptr);
    for (const char* bad : {"/fake.bmp", "/missing.bmp", "/green.bmp.txt", ""}) {
        // The empty entry becomes an empty path rather than the directory alone.
        object.InsertPictureFile(100, 200, 600, 700, *bad ? dir + QString::fromUtf8(bad) : QString());
        EXPECT_TRUE(current->Objects().empty()) << bad;
        EXPECT_FALSE(control.IsModified()) << bad;
        EXPECT_FALSE(object.HasSelection()) << bad;
        EXPECT_EQ(view.redraws, 0) << bad;
    }

    // Two inserts in a row: each adds one object at the given bounds, leaves only the newest
    // selected, and adds one redraw, so after n inserts redraws equal n.
    for (std::size_t n = 1; n <= 2; ++n) {
        object.InsertPictureFile(100, 200, 600, 700, picture);
        ASSERT_EQ(current->Objects().size(), n);
        const auto* placed = dynamic_cast<const CFrameImage*>(current->Objects().back().get());
        ASSERT_NE(placed, nullptr);
        const Rect bounds = placed->GetBounds();
        EXPECT_EQ((std::vector<int>{bounds.left, bounds.top, bounds.right, bounds.bottom}),
                  (std::vector<int>{100, 200, 600, 700}));
        // The placed picture holds the same bytes read from the file.
        EXPECT_EQ(placed->Bitmap().Bytes(), bytes);
        EXPECT_TRUE(control.IsModified());
        // Only the new picture is selected.
        EXPECT_EQ(control.SelectedObjects(), std::vector<CBasicObj*>{current->Objects().back().get()});
        EXPECT_TRUE(object.HasSelection());
        EXPECT_FALSE(object.HasTwoSelected());
        EXPECT_EQ(view.redraws, static_cast<int>(n));
    }

    // A new document selects nothing.
    control.NewDocument();
    EXPECT_FALSE(object.HasSelection());
}

TEST_F(TamselTest, EmptyHandleIsAProgrammingError)
{
    IPage empty;
    // A default-built handle holds no control; calling any operation on it throws
    // EmptyInterfaceError.
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(page.IsEmpty());
    EXPECT_TRUE(page.Holds(&control));
    // try/catch instead of EXPECT_THROW, so the error's text can be checked too.
    try {
        empty.PageSetup();
        FAIL() << "no error";
    } catch (const EmptyInterfaceError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("指定的接口为空!"));
    }
    EXPECT_THROW(ITable().CanSplitCell(), EmptyInterfaceError);
    EXPECT_THROW(IEmend().IsMarkingRevisions(), EmptyInterfaceError);
}

TEST_F(TamselTest, InvalidFontSizeIsReported)
{
    struct Case { int size; bool reported; };
    // Accepted are 5 to 747 and the size codes 0 to -14; 748, 4 and -15 are reported, one prompt
    // each.
    const Case cases[] = {{748, true}, {4, true}, {-15, true}, {747, false}, {5, false},
                          {0, false}, {-14, false}, {-1, false}, {12, false}};
    for (const Case& c : cases) {
        // A fresh prompt service per case, so its records hold only that case's report.
        ScriptedPromptService prompts;
        TextAttributes record;
        record.size = c.size;
        control.SetTextAttributes(record);
        ASSERT_EQ(prompts.records().size(), c.reported ? 1u : 0u) << c.size;
        if (c.reported) {
            EXPECT_EQ(prompts.records()[0].text, QStringLiteral("设置的字号不合法！"));
            EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Error);
        }
    }
}

TEST(TextAttributesTest, SizeCodesConvertToPoints)
{
    const int points[] = {42, 36, 26, 24, 22, 18, 16, 14, 12, 11, 9, 8, 7, 6, 5};
    // Codes run from 0 down to -14 and index points by their negation: code -4 gives points[4] =
    // 22.
    for (int code = 0; code >= -14; --code)
        EXPECT_EQ(SizeCodeToPoints(code), points[-code]) << code;
    // Positive sizes pass through as points, and so does a code below -14, such as -15.
    EXPECT_EQ(SizeCodeToPoints(12), 12);
    EXPECT_EQ(SizeCodeToPoints(-15), -15);
}

TEST_F(TamselTest, FieldNamesAndValuesAreNormalised)
{
    struct Case { const char* in; const char* out; };
    // Names are wrapped in bars once: "a|b" becomes "|a|b|", an already wrapped list stays as it
    // is, "|" becomes "||", and empty stays empty.
    const Case names[] = {{"a|b", "|a|b|"}, {"|a|b|", "|a|b|"}, {"a", "|a|"}, {"|", "||"}, {"", ""}};
    for (const Case& c : names)
        EXPECT_EQ(NormalizeFieldNameList(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(NormalizeFieldValue(QStringLiteral("x\r\ny\nz")), QStringLiteral("x\ry\rz"));
    // Each CR LF pair and each lone LF becomes CR; in "a\r\r\nb" only the last pair collapses,
    // giving two CRs.
    EXPECT_EQ(NormalizeFieldValue(QStringLiteral("a\r\r\nb")), QStringLiteral("a\r\rb"));

    table.SetFieldNames(QStringLiteral("a|b"));
    // A second call adds to the names already set (a, b, then c); an empty string clears the list.
    table.SetFieldNames(QStringLiteral("|c|"));
    EXPECT_EQ(control.FieldNames(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    table.SetFieldNames(QString());
    EXPECT_TRUE(control.FieldNames().isEmpty());
}

TEST_F(TamselTest, FontNamesDropSevenElevenFacesAndEmptyNames)
{
    // Names containing 711 and empty names are dropped; the others keep their order.
    EXPECT_EQ(FilterFontFamilies({QStringLiteral("宋体"), QStringLiteral("Font711"), QString(), QStringLiteral("黑体")}),
              (QStringList{QStringLiteral("宋体"), QStringLiteral("黑体")}));
    const QStringList names = control.GetFontNames();
    for (const QString& name : names) {
        EXPECT_FALSE(name.contains(QStringLiteral("711")));
        EXPECT_FALSE(name.isEmpty());
    }
    // The faces documents use are offered, so the font box can show them.
    for (const char* face : {"宋体", "黑体", "楷体", "Times New Roman", "Arial"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(face))) << face;
    // So are the families installed here that no document face maps to
    // (fonts-noto-cjk and fonts-liberation2 come with scripts/setup).
    for (const char* family : {"Noto Sans CJK TC", "Noto Sans Mono CJK SC"}) {
        // ASSERT, so a missing installed family fails with that message rather than a misleading
        // mismatch below.
        ASSERT_TRUE(QFontDatabase::families().contains(QString::fromUtf8(family))) << family << " is not installed";
        EXPECT_TRUE(names.contains(QString::fromUtf8(family))) << family;
    }
    // Exactly one entry: the family is not listed twice.
    EXPECT_EQ(names.count(QStringLiteral("Liberation Sans")), 1);
}

TEST_F(TamselTest, PropertiesByIndexPersistAndPrintStoresItsArgument)
{
    // Defaults by index: 8 is false, 9 is 1, 10 is true; index 14 gives an invalid value and index
    // 7 cannot be set.
    EXPECT_EQ(control.PropertyAt(8), QVariant(false));
    EXPECT_EQ(control.PropertyAt(9), QVariant(1));
    EXPECT_EQ(control.PropertyAt(10), QVariant(true));
    EXPECT_FALSE(control.PropertyAt(14).isValid());
    EXPECT_FALSE(control.SetPropertyAt(7, 1));

    ASSERT_TRUE(control.SetPropertyAt(Tamsel::kContextMenu, 2));
    ASSERT_TRUE(control.SetPropertyAt(Tamsel::kHorizontalRuler, false));
    // Print(true) stores its argument as the own-print-dialog setting, which SaveProperties then
    // keeps.
    control.Print(true);
    EXPECT_TRUE(control.OwnPrintDialog());
    const QByteArray stored = control.SaveProperties();

    Tamsel other;
    // Only the first 5 bytes are rejected and leave the defaults, so the horizontal ruler still
    // reads true.
    EXPECT_FALSE(other.LoadProperties(stored.left(5)));
    EXPECT_TRUE(other.HorizontalRuler());
    ASSERT_TRUE(other.LoadProperties(stored));
    EXPECT_EQ(other.ContextMenuMode(), 2);
    EXPECT_FALSE(other.HorizontalRuler());
    EXPECT_TRUE(other.OwnPrintDialog());
    // Print with no argument stores false.
    static_cast<ComponentInterface&>(control).Print();
    EXPECT_FALSE(control.OwnPrintDialog());
}

TEST_F(TamselTest, EventsReachTheHost)
{
    std::vector<ComponentEvent> seen;
    control.SetEventHandler([&](const ComponentEvent& e) { seen.push_back(e); });
    // Fields in order: id, text1, text2, value, flag; CellClicked reaches the host as id 12.
    control.RaiseEvent({ComponentEventId::CellClicked, QStringLiteral("字段"), QStringLiteral("值"), 0, false});
    control.RaiseEvent({ComponentEventId::KeyPressed, {}, {}, Qt::Key_A, true});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(static_cast<int>(seen[0].id), 12);
    EXPECT_EQ(seen[0].text1, QStringLiteral("字段"));
    EXPECT_EQ(seen[1].value, int(Qt::Key_A));
    EXPECT_TRUE(seen[1].flag);
}

// The server given to SaveToFtp is the one an "FTP:" path is fetched from.
TEST_F(TamselTest, FtpServerFromSaveToFtpServesFtpOpens)
{
    ScriptedPromptService prompts;
    const QString missingServer = QStringLiteral("没指定服务器IP地址。");
    const QString remote = QStringLiteral("FTP:doc.tsl");
    // With no server set, opening an "FTP:" path fails with the missing-server text.
    EXPECT_FALSE(control.OpenDocument(remote, {}, false, false));
    EXPECT_EQ(control.Session().ErrorText(), missingServer);

    // A local port nobody listens on: the fetch fails at once, but on the
    // connection, no longer for want of a server.
    control.SaveToFtp(QStringLiteral("127.0.0.1:1"), QStringLiteral("user"), QStringLiteral("pw"),
                      QStringLiteral("doc.tsl"));
    EXPECT_EQ(control.Session().Ftp().server, QStringLiteral("127.0.0.1:1"));
    // Only the server is kept from SaveToFtp; the session's user and password stay empty.
    EXPECT_TRUE(control.Session().Ftp().user.isEmpty());
    EXPECT_TRUE(control.Session().Ftp().password.isEmpty());
    EXPECT_FALSE(control.OpenDocument(remote, {}, false, false));
    EXPECT_FALSE(control.Session().ErrorText().isEmpty());
    // The open still fails but with another error text, showing it now reached the connection
    // attempt.
    EXPECT_NE(control.Session().ErrorText(), missingServer);
}

} // namespace
} // namespace lanmo
