/*
 * Implements the text box, a text object with its own border, a frame kind and vertical placement
 * of its rows inside round frames. Layout goes through Reformat, which runs the text object's
 * layout and then PlaceRowsVertically. Typing and line breaks grow the frame through GrowToText,
 * and handle drags resize the frame and lay the text out again. Drawing paints the box by its
 * kind, then draws the text with the box's own fill held off by FillLeftOut. The file also holds
 * the property sheet data that copies values out of a frame and applies one page back, the
 * input-menu pick read from an ini file, and the XML element reader.
 */
#include "component/draw/text_frame.h"

#include "component/draw/image.h"
#include "component/draw/shape_support.h"
#include "component/model/archive.h"
#include "component/model/archive_error.h"
#include "component/model/object_view.h"
#include "component/model/xml_import.h"
#include "component/model/table_page.h"
#include "component/text/text_xml.h"
#include "platform/ini_file.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <array>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CTextFrame, CTextObj, 2001)

namespace {

// One runner for the process, created on first use; SetTextFrameSheetRunner replaces it, and
// ShowProperties does nothing while it is empty.
TextFrameSheetRunner& SheetRunner()
{
    static TextFrameSheetRunner runner;
    return runner;
}

// Millimetres to document units at ten per millimetre, rounded to nearest: 12.34 mm gives 123.
int32_t Units(double mm)
{
    return int32_t(std::lround(mm * 10.0));
}

// While the text object draws its rows, the frame's own fill is left out:
// the frame has painted it already, by its kind.
class FillLeftOut {
public:
    // Holds the three fill fields by reference, saves their values and moves the fill image out,
    // so while the guard lives the box is transparent, unhatched and imageless; the destructor
    // puts all three back, also when drawing throws.
    FillLeftOut(int32_t& transparent, int32_t& hatch, std::unique_ptr<CImage>& image)
        : transparent_(transparent), hatch_(hatch), image_(image), keptTransparent_(transparent),
          keptHatch_(hatch), keptImage_(std::move(image))
    {
        transparent_ = 1;
        hatch_ = kHatchNone;
    }
    ~FillLeftOut()
    {
        transparent_ = keptTransparent_;
        hatch_ = keptHatch_;
        image_ = std::move(keptImage_);
    }
    FillLeftOut(const FillLeftOut&) = delete;
    FillLeftOut& operator=(const FillLeftOut&) = delete;

private:
    int32_t& transparent_;
    int32_t& hatch_;
    std::unique_ptr<CImage>& image_;
    int32_t keptTransparent_;
    int32_t keptHatch_;
    std::unique_ptr<CImage> keptImage_;
};

constexpr ColorRef kMenuMarkColor = 0xD2D2D2;
constexpr ColorRef kMenuMarkFrameColor = 0xC6C6C6;

} // namespace

CTextFrame::CTextFrame() = default;
CTextFrame::~CTextFrame() = default;

// Both corners sit at the same point, so the box starts with zero width and height.
std::unique_ptr<CTextFrame> MakeTextBox(Point p)
{
    auto box = std::make_unique<CTextFrame>();
    box->SetBounds(p.x, p.y, p.x, p.y);
    return box;
}

std::unique_ptr<CTextFrame> MakeTextCircle(Point p)
{
    std::unique_ptr<CTextFrame> circle = MakeTextBox(p);
    // Laid out off screen: the drag lays the text out again in the view.
    FixedScaleView layoutView(100, 96);
    // The text is set first, so the Reformat inside SetFrameKind lays out a box that already holds
    // it.
    circle->SetText(layoutView, Gbk("1"));
    circle->SetFrameKind(layoutView, CTextFrame::kCircleFrame);
    return circle;
}

// The nine fields are read back in exactly the order they are written; changing one side changes
// the record format for both.
void CTextFrame::SerializeFrameFields(CArchive& ar, bool longForm)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(sides_.left);
        ar.WriteInt32(sides_.top);
        ar.WriteInt32(sides_.right);
        ar.WriteInt32(sides_.bottom);
        ar.WriteInt32(borderStyle_);
        ar.WriteUInt32(borderColor_);
        ar.WriteInt32(borderWidth_);
        ar.WriteInt32(frameKind_);
        ar.WriteInt32(frameVerAlign_);
    } else {
        sides_.left = ar.ReadInt32();
        sides_.top = ar.ReadInt32();
        sides_.right = ar.ReadInt32();
        sides_.bottom = ar.ReadInt32();
        borderStyle_ = ar.ReadInt32();
        borderColor_ = ar.ReadUInt32();
        borderWidth_ = ar.ReadInt32();
        frameKind_ = ar.ReadInt32();
        frameVerAlign_ = ar.ReadInt32();
    }
    // The wrap record follows only in the long form; the single-row text passes false.
    if (longForm)
        SerializeWrap(ar);
}

void CTextFrame::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        // Checked before anything is read: a record of a schema this class
        // never wrote cannot be told apart from the data behind it.
        const int schema = ar.StoredSchema();
        if (schema != 2000 && schema != 2001)
            throw ArchiveError(ArchiveError::Cause::BadSchema,
                               "CTextFrame stored with schema " + std::to_string(schema));
    }
    CTextObj::Serialize(ar);
    // Storing always writes the long form; loading reads the wrap record only for schema 2001, so
    // a 2000 record holds the nine frame fields alone.
    SerializeFrameFields(ar, ar.IsStoring() || ar.StoredSchema() == 2001);
}

void CTextFrame::CopyFrom(const CBasicObj& other)
{
    CTextObj::CopyFrom(other);
    // From an object that is not a frame, only the text object part is copied and the frame fields
    // keep their values.
    if (const auto* f = dynamic_cast<const CTextFrame*>(&other)) {
        sides_ = f->sides_;
        borderStyle_ = f->borderStyle_;
        borderColor_ = f->borderColor_;
        borderWidth_ = f->borderWidth_;
        frameKind_ = f->frameKind_;
        frameVerAlign_ = f->frameVerAlign_;
    }
}

// ---------------------------------------------------------------- border

void CTextFrame::SetPenStyle(ObjectView& view, int style)
{
    borderStyle_ = style;
    Invalidate(view, false);
    view.MarkModified();
}

void CTextFrame::SetPenColor(ObjectView& view, uint32_t colour)
{
    borderColor_ = colour;
    Invalidate(view, false);
    view.MarkModified();
}

void CTextFrame::SetPenWidth(ObjectView&, int width)
{
    borderWidth_ = width;
}

// ---------------------------------------------------------------- kind and placement

void CTextFrame::SetFrameKind(ObjectView& view, int32_t kind)
{
    // Returning on the same kind keeps margins, border style and paragraph settings that were
    // changed since the last switch.
    if (kind == frameKind_)
        return;
    frameKind_ = kind;
    if (kind != kRectFrame) {
        TextBoxAttributes& box = BoxAttributes();
        // Only the bottom margin keeps its value.
        box.leftMargin = box.topMargin = box.rightMargin = 0;
    }
    borderStyle_ = kPenSolid;
    DefaultParagraph().lineSpace = 0;
    DefaultParagraph().alignment = 1;
    // Every existing row's paragraph is reset as well as the default one, so old rows and newly
    // typed ones agree.
    for (const auto& row : Rows()) {
        row->Paragraph().lineSpace = 0;
        row->Paragraph().alignment = 1;
    }
    Reformat(view, 0, false);
}

int CTextFrame::GetVerAlignment() const
{
    // A rectangle keeps the text object's own vertical alignment; only the other kinds use
    // frameVerAlign_.
    return frameKind_ != kRectFrame ? frameVerAlign_ : CTextObj::GetVerAlignment();
}

void CTextFrame::SetVerAlignment(ObjectView& view, int v)
{
    if (frameKind_ == kRectFrame) {
        CTextObj::SetVerAlignment(view, v);
        return;
    }
    frameVerAlign_ = v;
    PlaceRowsVertically();
    Invalidate(view, false);
    view.MarkModified();
}

bool CTextFrame::Reformat(ObjectView& view, int firstRow, bool flag)
{
    // The placement runs after the layout, so it works on the rows' final heights.
    const bool settled = CTextObj::Reformat(view, firstRow, flag);
    PlaceRowsVertically();
    return settled;
}

void CTextFrame::PlaceRowsVertically()
{
    if (Rows().empty())
        return;
    // h spans from the first row's top to the last row's bottom, gaps between rows included.
    const int32_t h = Rows().back()->GetBottom() - Rows().front()->GetTop();
    const int32_t frameHeight = bounds_.Normalized().Height();
    int32_t top = 0;
    // For a frame 300 high with rows 100 high, centring gives top = 100 - 2 = 98, and bottom
    // alignment with top margin 10 gives 300 - 10 - 100 = 190.
    if (frameVerAlign_ == 1)
        top = (frameHeight - h) / 2 - 2;
    else if (frameVerAlign_ == 2)
        top = frameHeight - BoxAttributes().topMargin - h;
    else
        return;   // rows stay where the layout put them
    // Rows are stacked edge to edge from top downward, each keeping its height and horizontal
    // extent.
    for (const auto& row : Rows()) {
        const int32_t height = row->GetBottom() - row->GetTop();
        row->SetRectRaw(row->GetLeft(), top, row->GetRight(), top + height);
        top += height;
    }
}

int32_t CTextFrame::TextHeightNeeded() const
{
    int32_t h = 0;
    for (const auto& row : Rows())
        h += row->GetBottom() - row->GetTop();
    // The last row's line space is added once; a box without rows needs 0.
    if (!Rows().empty())
        h += Rows().back()->GetLineSpace();
    return h;
}

bool CTextFrame::GrowToText(ObjectView& view)
{
    const Rect b = bounds_.Normalized();
    // Only the row heights are compared, so the last row's line space alone never makes the frame
    // grow; once it grows, the new height includes it.
    int32_t rows = 0;
    for (const auto& row : Rows())
        rows += row->GetBottom() - row->GetTop();
    if (rows <= b.Height())
        return false;
    // Invalidated before and after the change, so both the old and the new area are repainted.
    Invalidate(view, false);
    bounds_ = {b.left, b.top, b.right, b.top + TextHeightNeeded()};
    PlaceRowsVertically();
    Invalidate(view, false);
    return true;
}

void CTextFrame::FitHeightToText(ObjectView& view)
{
    if (Rows().empty())
        return;
    const Rect b = bounds_.Normalized();
    const int32_t height = TextHeightNeeded();
    // Unlike GrowToText this also shrinks the frame, and a box without rows is left alone.
    if (height == b.Height())
        return;
    Invalidate(view, false);
    bounds_ = {b.left, b.top, b.right, b.top + height};
    PlaceRowsVertically();
    Invalidate(view, false);
}

void CTextFrame::InsertText(ObjectView& view, const GbkString& text)
{
    CTextObj::InsertText(view, text);
    GrowToText(view);
}

void CTextFrame::InsertParagraph(ObjectView& view)
{
    CTextObj::InsertParagraph(view);
    GrowToText(view);
}

// ---------------------------------------------------------------- handles

std::optional<Point> CTextFrame::GetHandlePoint(const ObjectView& view, int n) const
{
    const Rect b = bounds_.Normalized();
    // The offset is given in pixels and converted to document units, so handles sit the same
    // distance out at every zoom.
    const int o = view.DeviceToDoc(kHandleOffsetPixels);
    const int32_t l = b.left - o, t = b.top - o, r = b.right + o, bt = b.bottom + o;
    const int32_t mx = b.left + b.Width() / 2, my = b.top + b.Height() / 2;
    // Corners are the odd numbers: 1 top-left, 3 bottom-left, 5 bottom-right, 7 top-right, with
    // the even numbers at the side midpoints between them; any other number has no point.
    switch (n) {
    case 1: return Point{l, t};
    case 2: return Point{l, my};
    case 3: return Point{l, bt};
    case 4: return Point{mx, bt};
    case 5: return Point{r, bt};
    case 6: return Point{r, my};
    case 7: return Point{r, t};
    case 8: return Point{mx, t};
    default: return std::nullopt;
    }
}

void CTextFrame::DrawHandles(ObjectView& view, DrawContext* dc, int mode, bool small)
{
    // Without a given context the view's window context is used; with neither, nothing is drawn.
    DrawContext* target = dc ? dc : view.WindowContext();
    if (!target)
        return;
    // The hatched band round a selected text box: six dotted rectangles, each
    // a pixel larger than the one before.
    const Rect d = ToDeviceThroughAncestors(view, bounds_.Normalized());
    // Drawn with XOR, so drawing the same band a second time erases it.
    for (int i = 1; i <= 6; ++i)
        target->DrawXorDottedRect(d.Inflated(i, i));
    CTextObj::DrawHandles(view, target, mode, small);
}

int CTextFrame::HitTestHandle(const ObjectView& view, Point point, bool withHandles) const
{
    // A handle found by the base class wins; only otherwise is the grip band checked.
    if (const int n = CTextObj::HitTestHandle(view, point, withHandles))
        return n;
    const Rect b = bounds_.Normalized();
    const int grip = view.DeviceToDoc(kGripPixels);
    const Rect outer = b.Inflated(grip, grip);
    auto inside = [&point](const Rect& r) {
        return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    };
    // The grip band is the ring between the frame and the frame inflated by kGripPixels; a point
    // inside the frame itself, or beyond the ring, returns 0.
    return inside(outer) && !inside(b) ? kMoveWholeHandle : 0;
}

bool CTextFrame::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    // A refused resize returns before any invalidation or change.
    if (!ResizeAllowed(*this, view))
        return false;
    Invalidate(view, true);
    Rect r = BoundsWithHandleAt(handle, point);
    // Only handles 1 and 5, the top-left and bottom-right corners, square a circle up; the other
    // handles resize it freely.
    if (frameKind_ == kCircleFrame && (handle == 1 || handle == 5)) {
        // A circle stays a circle: the shorter side takes the longer one's
        // length, away from the corner that stays put.
        const int32_t w = std::abs(r.right - r.left), h = std::abs(r.bottom - r.top);
        // Dragging handle 5 to a 300 by 200 box gives side 300, so the box becomes 300 by 300 with
        // its top-left fixed; a drag past the fixed corner keeps its sign.
        const int32_t side = std::max(w, h);
        if (handle == 5) {
            r.right = r.left + (r.right >= r.left ? side : -side);
            r.bottom = r.top + (r.bottom >= r.top ? side : -side);
        } else {
            r.left = r.right - (r.right >= r.left ? side : -side);
            r.top = r.bottom - (r.bottom >= r.top ? side : -side);
        }
    }
    SetBounds(r.left, r.top, r.right, r.bottom);
    Reformat(view, 0, false);
    Invalidate(view, true);
    view.MarkModified();
    return true;
}

void CTextFrame::Refresh(ObjectView& view)
{
    // Editing ends before the repaint is requested.
    if (GetEditMode())
        EndEdit(view);
    const int grip = view.DeviceToDoc(kGripPixels);
    // The grip band is repainted with the box, since the six-pixel dotted selection band lies
    // outside the frame within it.
    InvalidateArea(view, bounds_.Normalized().Inflated(grip, grip));
}

void CTextFrame::OnButtonDown(ObjectView& view, uint32_t flags, Point point)
{
    // Any protect state other than kLocked passes the click on.
    if (GetProtect() != kLocked)
        CTextObj::OnButtonDown(view, flags, point);
}

void CTextFrame::OnDoubleClick(ObjectView& view, uint32_t flags, Point point)
{
    if (GetProtect() != kLocked)
        CTextObj::OnDoubleClick(view, flags, point);
}

// ---------------------------------------------------------------- drawing

void CTextFrame::DrawBorder(DrawContext& dc, const Rect& box) const
{
    // Styles from kPenDoubleThin upward are compound and drawn by the context as one border with
    // the side flags; the two widths are at least 1 and 2 device units.
    if (borderStyle_ >= kPenDoubleThin) {
        unsigned flags = 0;
        if (sides_.left) flags |= kSideLeft;
        if (sides_.top) flags |= kSideTop;
        if (sides_.right) flags |= kSideRight;
        if (sides_.bottom) flags |= kSideBottom;
        dc.DrawCompoundBorder(box, borderStyle_, borderColor_, flags, std::max(1, dc.ToDevice(2)),
                              std::max(2, dc.ToDevice(4)));
        return;
    }
    // Draw has moved the origin to the box's top-left, so the lines run from 0 to w and from 0 to
    // h.
    DrawContext::Saver keep(dc);
    dc.SetLinePen(borderStyle_, borderColor_, borderWidth_);
    const int w = box.Width(), h = box.Height();
    if (sides_.left) dc.Line({0, 0}, {0, h});
    if (sides_.right) dc.Line({w, 0}, {w, h});
    if (sides_.top) dc.Line({0, 0}, {w, 0});
    if (sides_.bottom) dc.Line({0, h}, {w, h});
}

void CTextFrame::DrawInputMenuMark(DrawContext& dc, const Rect& box) const
{
    DrawContext::Saver keep(dc);
    // A box without a border of its own gets a thin outline in the mark colour.
    if (borderStyle_ == kPenNull) {
        dc.SetPen({kPenSolid, kMenuMarkColor, 1});
        dc.SetBrush(Brush::Null());
        dc.Rectangle(box);
    }
    // The mark is a square of side a, scaled from 46 document units, set a quarter side in from
    // the right edge and centred vertically; for a = 40 the right edge is 10 in and the downward
    // triangle is inset by 8.
    const int a = dc.ToDevice(46);
    const int right = box.right - a / 4;
    const int top = box.top + (box.Height() - a) / 2;
    const Rect square{right - a, top, right, top + a};
    dc.SetPen({kPenSolid, kMenuMarkFrameColor, 1});
    dc.SetBrush(Brush::Null());
    dc.Rectangle(square);
    const int inset = a / 5;
    const Point triangle[] = {{square.left + inset, square.top + inset},
                              {square.right - inset, square.top + inset},
                              {square.left + a / 2, square.bottom - inset}};
    dc.SetPen({kPenNull, 0, 1});
    dc.SetBrush(Brush::Solid(kMenuMarkColor));
    dc.Polygon(triangle);
}

void CTextFrame::DrawTextOnly(ObjectView& view, DrawContext& dc)
{
    FillLeftOut noFill(transparent_, hatchStyle_, fillImage_);
    CTextObj::Draw(view, dc);
}

void CTextFrame::Draw(ObjectView& view, DrawContext& dc)
{
    // An object left out of this output draws neither frame nor text.
    if (OmittedFromOutput(*this, dc))
        return;
    // Everything in the block below draws relative to the box's device top-left, and the rectangle
    // fill moves back by the same amount.
    const Rect d = dc.ToDevice(bounds_.Normalized());
    {
        DrawContext::Saver keep(dc);
        dc.MoveOrigin(d.left, d.top);
        const Rect box{0, 0, d.Width(), d.Height()};
        // The menu mark is drawn only on the screen, never on other device kinds.
        if (dc.kind() == DeviceKind::Screen && HasInputMenu())
            DrawInputMenuMark(dc, box);
        switch (frameKind_) {
        case kRectFrame:
            {
                // The rectangle painter places the box by the page's origin.
                DrawContext::Saver fill(dc);
                dc.MoveOrigin(-d.left, -d.top);
                FillBox(view, dc);
            }
            DrawBorder(dc, box);
            break;
        case kCircleFrame:
        case kEllipseFrame:
            FillEllipse(dc, box);
            if (borderStyle_ != kPenNull) {
                // Compound styles have no round form: they draw solid.
                dc.SetLinePen(borderStyle_ >= kPenDoubleThin ? kPenSolid : borderStyle_, borderColor_,
                              borderWidth_);
                dc.SetBrush(Brush::Null());
                dc.Ellipse(box);
            }
            break;
        // kNoFrame and unknown kinds paint no fill or border; the text is still drawn below.
        default: break;
        }
    }
    // Drawn after the saved block closes, so the text uses the context's original origin.
    DrawTextOnly(view, dc);
}

GbkString CTextFrame::GetInfoText() const
{
    // Only a circle reports centre and radius; the radius is half the width.
    if (frameKind_ != kCircleFrame)
        return CTextObj::GetInfoText();
    const Rect b = bounds_.Normalized();
    return StatusText(QString::asprintf("圆心:(%.1f, %.1f), 半径:%.1f 毫米", Mm(b.left + b.Width() / 2),
                                        Mm(b.top + b.Height() / 2), Mm(b.Width()) / 2));
}

void CTextFrame::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    CTextObj::AppendContextMenu(menu);
    // While editing, only the base class's entries are added.
    if (GetEditMode())
        return;
    // A separator item with command 0 precedes the two box commands.
    menu.push_back({0, {}, true});
    menu.push_back({kAliasCommand, Gbk("设置别名(&N)"), false});
    menu.push_back({kPropertiesCommand, Gbk("文字框属性(&O)..."), false});
}

void CTextFrame::ShowProperties(ObjectView& view)
{
    // A protected document or an unset runner shows nothing.
    if (view.Protection() != DocProtection::None || !SheetRunner())
        return;
    TextFrameSheetData data = TextFrameSheetData::From(*this);
    // A refused value changes nothing, so it leaves no undo step either.
    if (!SheetRunner()(data) || !data.Check().isEmpty())
        return;
    // The undo step is recorded before ApplyTo changes the frame, so undo restores the values the
    // sheet started from.
    view.RecordUndo(*this);
    data.ApplyTo(*this, view);
}

// ---------------------------------------------------------------- input menu

bool CTextFrame::PickInputMenuItem(ObjectView& view, int n, const std::string& menuDataPath)
{
    // An edit in progress, a box without a menu or a negative index picks nothing.
    if (GetEditMode() || !HasInputMenu() || n < 0)
        return false;
    IniFile ini;
    ini.Load(menuDataPath);
    // The key is the box's input-menu name within the MenuData section.
    std::string value = ini.String(Gbk("MenuData"), GetInputMenu()).bytes();
    // As much of the value as the profile reader hands out.
    if (value.size() > 1024)
        value.resize(1024);
    if (value.empty())
        return false;
    // The lists are written "|item|item|": item n + 1 of the split is the
    // n-th entry of the menu.
    std::vector<std::string> items;
    size_t from = 0;
    for (;;) {
        const size_t bar = value.find('|', from);
        // "|red|green|" splits into "", "red", "green", "", so n = 0 picks "red", and n = 2 finds
        // an empty field and fails.
        items.push_back(value.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    // An index past the list or an empty field fails before any undo step is recorded.
    if (size_t(n) + 1 >= items.size() || items[size_t(n) + 1].empty())
        return false;
    const GbkString item(items[size_t(n) + 1]);
    view.RecordUndo(*this);
    // Replacing sets the whole text; otherwise the caret moves to the end first, so the item is
    // appended.
    if (InputReplaces()) {
        SetText(view, item);
        Reformat(view, 0, false);
    } else {
        // Put in without the typing path, which would record a step of its
        // own: the pick is one step.
        SetCaret(EndPosition());
        InsertPlainText(item);
        Reformat(view, 0, false);
    }
    Invalidate(view, false);
    view.MarkModified();
    return true;
}

// ---------------------------------------------------------------- property sheet

void SetTextFrameSheetRunner(TextFrameSheetRunner runner)
{
    // Replaces the process-wide runner; an empty function turns the sheet off.
    SheetRunner() = std::move(runner);
}

TextFrameSheetData TextFrameSheetData::From(const CTextFrame& frame)
{
    TextFrameSheetData d;
    const Rect b = frame.GetBounds().Normalized();
    // Positions go to millimetres through Mm, and ApplyTo converts them back with Units.
    d.left = Mm(b.left);
    d.top = Mm(b.top);
    d.width = Mm(b.Width());
    d.height = Mm(b.Height());
    d.name = frame.GetObjectName();
    d.borderStyle = frame.GetPenStyle();
    d.borderColor = frame.GetPenColor();
    d.transparent = frame.GetTransparent() != 0;
    // Only the low 24 bits of the fill colour are kept, and ApplyTo compares the same bits before
    // setting it.
    d.fillColor = frame.GetFillColor() & 0xFFFFFF;
    if (const CImage* img = frame.FillImage())
        d.pictureMode = img->GetDisplayMode();
    d.hatchStyle = frame.GetHatchStyle();
    d.hatchColor = frame.GetHatchColor();
    d.sides = frame.GetSides();
    d.ruledLines = frame.BoxAttributes().ruledLines != 0;
    d.ruledLineColor = frame.BoxAttributes().ruledLineColor;
    d.protect = frame.GetProtect() != CBasicObj::kFree;
    d.noPrint = frame.GetNoPrint() != 0;
    d.inputMenu = frame.GetInputMenu();
    d.inputReplaces = frame.InputReplaces();
    // Round frames get neither the compound styles nor the side boxes.
    d.offersCompoundStyles = frame.GetFrameKind() == CTextFrame::kRectFrame;
    d.sidesEnabled = d.offersCompoundStyles;
    return d;
}

std::vector<int> TextFrameSheetData::BorderStyles() const
{
    std::vector<int> styles{kPenSolid, kPenDash, kPenDot, kPenDashDot, kPenDashDotDot, kPenNull,
                            kPenTwoUnit, kPenThreeUnit};
    // Compound styles are appended only for rectangles, so Check refuses them for round frames.
    if (offersCompoundStyles)
        styles.insert(styles.end(), {kPenDoubleThin, kPenDoubleFat, kPenTopFatBottomThin, kPenTopThinBottomFat});
    return styles;
}

QString TextFrameSheetData::Check() const
{
    switch (page) {
    case kPositionPage:
        // Zero width or height passes; only negative values are refused.
        if (width < 0 || height < 0)
            return QStringLiteral("宽度和高度不能小于0。");
        return {};
    case kAppearancePage: {
        const std::vector<int> styles = BorderStyles();
        if (std::find(styles.begin(), styles.end(), borderStyle) == styles.end())
            return QStringLiteral("边框线型无效。");
        // -1 stands for no picture; 0 to 2 are the display modes.
        if (pictureMode < -1 || pictureMode > 2)
            return QStringLiteral("图片方式无效。");
        return {};
    }
    case kOtherPage: return {};
    // An unknown page is refused, so ApplyTo changes nothing for it.
    default: return QStringLiteral("属性页无效。");
    }
}

bool TextFrameSheetData::ApplyTo(CTextFrame& frame, ObjectView& view) const
{
    // Checked again here, so a direct call cannot apply values that Check refuses.
    if (!Check().isEmpty())
        return false;
    // Invalidated with the old bounds first and again at the end, so both the old and the new
    // areas repaint.
    frame.Invalidate(view, true);
    switch (page) {
    case kPositionPage: {
        const int32_t l = Units(left), t = Units(top);
        // Left 10.0, top 20.0 and width 50.5 mm give bounds from (100, 200) to (605, 200 plus the
        // height in units).
        frame.SetBounds(l, t, l + Units(width), t + Units(height));
        // Laid out again because new bounds change how the rows wrap and where they are placed.
        frame.Reformat(view, 0, false);
        frame.SetObjectName(name);
        break;
    }
    case kAppearancePage: {
        frame.SetTransparent(view, transparent ? 1 : 0);
        // Compared on the low 24 bits, so a colour differing only in its top byte is not set
        // again.
        if ((frame.GetFillColor() & 0xFFFFFF) != fillColor)
            frame.SetFillColor(view, fillColor);
        frame.SetHatchStyle(view, hatchStyle);
        frame.SetHatchColor(view, hatchColor);
        // pictureMode acts only on a box that already has a fill image: below 0 removes it,
        // otherwise it sets the image's display mode.
        if (CImage* img = frame.FillImage()) {
            if (pictureMode < 0)
                frame.SetFillImage(view, nullptr);
            else
                img->SetDisplayMode(pictureMode);
        }
        frame.SetPenColor(view, borderColor);
        // Each of the two border setters invalidates and marks the view modified.
        frame.SetPenStyle(view, borderStyle);
        // Sides are written only when the page offered them, that is, for a frame that was
        // rectangular when From ran.
        if (sidesEnabled)
            frame.SetSides(sides);
        frame.BoxAttributes().ruledLines = ruledLines ? 1 : 0;
        frame.BoxAttributes().ruledLineColor = ruledLineColor;
        break;
    }
    case kOtherPage:
        // Unchecked gives kFree and checked gives kProtected, whatever state the box held before.
        frame.SetProtect(protect ? CBasicObj::kProtected : CBasicObj::kFree);
        frame.SetNoPrint(noPrint ? 1 : 0);
        frame.SetInputMenu(inputMenu);
        frame.SetInputReplaces(inputReplaces);
        break;
    default: break;
    }
    frame.Invalidate(view, true);
    view.MarkModified();
    return true;
}

// ---------------------------------------------------------------- XML form

bool ApplyXmlObjectPosition(CBasicObj& obj, const QString& element, const QString& value)
{
    // The value is parsed once for all elements; LeftPos 100 on a 300-wide box moves it to
    // 100..400, keeping its width.
    const int v = XmlNumber(value);
    const Rect b = obj.GetBounds();
    // The wrap distances are read once and written back whole with the one changed side.
    Rect wrap = obj.GetWrapDistances();
    if (element == QLatin1String("LeftPos"))
        obj.SetRectRaw(v, b.top, v + (b.right - b.left), b.bottom);
    else if (element == QLatin1String("TopPos"))
        obj.SetRectRaw(b.left, v, b.right, v + (b.bottom - b.top));
    else if (element == QLatin1String("ObjWidth"))
        obj.SetRectRaw(b.left, b.top, b.left + v, b.bottom);
    else if (element == QLatin1String("ObjHeight"))
        obj.SetRectRaw(b.left, b.top, b.right, b.top + v);
    else if (element == QLatin1String("AboveText"))
        v != 0 ? obj.SetAboveText() : obj.SetBehindText();
    else if (element == QLatin1String("RoundType"))
        obj.SetWrapMode(int16_t(v));
    else if (element == QLatin1String("LeftRoungMargin"))
        wrap.left = v, obj.SetWrapDistances(wrap);
    else if (element == QLatin1String("TopRoungMargin"))
        wrap.top = v, obj.SetWrapDistances(wrap);
    else if (element == QLatin1String("RightRoungMargin"))
        wrap.right = v, obj.SetWrapDistances(wrap);
    else if (element == QLatin1String("BottomRoungMargin"))
        wrap.bottom = v, obj.SetWrapDistances(wrap);
    else if (element == QLatin1String("Lock"))
        obj.SetProtect(v);
    else if (element == QLatin1String("NoPrinte"))
        obj.SetNoPrint(v);
    else
        return false;
    return true;
}

void RegisterTextFrameXmlReader()
{
    RegisterXmlElementReader(QStringLiteral("TextFrame"), [](XmlImportContext& context, QXmlStreamReader& xml) {
        auto made = std::make_unique<CTextFrame>();
        // Starting bounds, kept unless position elements inside the element change them.
        made->SetBounds(200, 200, 500, 500);
        CTextFrame* frame = made.get();
        // With a view the object is added through the view; without one it is appended to the page
        // directly.
        if (context.view)
            context.page.AddObject(*context.view, std::move(made));
        else
            context.page.AppendObject(std::move(made));
        // Each child element of TextFrame is read in turn until its end tag.
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("SimpleText")) {
                frame->SetPlainText(GbkString::FromQString(xml.readElementText()));
            } else if (name == QLatin1String("TextObj")) {
                // A failed TextObj read ends this frame's import at once, leaving the frame on the
                // page without the final layout.
                if (!ReadXmlTextObj(xml, *frame))
                    return;
            } else if (name == QLatin1String("ObjName")) {
                frame->SetObjectName(GbkString::FromQString(xml.readElementText()));
            } else if (!ApplyXmlObjectPosition(*frame, name, xml.readElementText(QXmlStreamReader::SkipChildElements))) {
                // readElementText skipped the element (BorderObj and
                // whatever else this frame does not read).
            }
        }
        // Without a view, the text is laid out at row 0 and the rows are then placed as Reformat
        // places them after its layout.
        if (context.view) {
            frame->Reformat(*context.view, 0, false);
        } else {
            frame->ReformatText(0);
            frame->PlaceRowsVertically();
        }
    });
}

} // namespace lanmo
