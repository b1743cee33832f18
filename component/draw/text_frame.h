#pragma once
// CTextFrame: the text box. A text object with a border of its own (sides,
// style, colour, width), a frame kind (rectangle, circle, ellipse or none)
// and a vertical placement of its text inside a round frame. It is the base
// of the header and footer, the page-number frame and the one-line texts.

#include "component/text/text_obj.h"

#include <functional>
#include <optional>
#include <string>

namespace lanmo {

class CTextFrame : public CTextObj {
    LANMO_DECLARE_CLASS(CTextFrame)
public:
    enum FrameKind : int32_t { kRectFrame = 0, kCircleFrame = 1, kEllipseFrame = 2, kNoFrame = 3 };
    // Context-menu commands of a text box.
    static constexpr int kAliasCommand = 33349;
    static constexpr int kPropertiesCommand = 33063;
    // Pixels around the frame that grip it for moving (HitTestHandle answers
    // kMoveWholeHandle there) and that a refresh repaints.
    static constexpr int kGripPixels = 7;
    // Handles lie this many pixels outside the frame.
    static constexpr int kHandleOffsetPixels = 3;

    struct Sides {
        int32_t left = 1, top = 1, right = 1, bottom = 1;
        friend bool operator==(const Sides&, const Sides&) = default;
    };

    CTextFrame();
    ~CTextFrame() override;

    // Long form (with the wrap record) is written; a stored schema of 2000
    // reads the short form, 2001 the long one; any other is a damaged file.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;

    // --- Border -------------------------------------------------------------
    void SetPenStyle(ObjectView& view, int style) override;
    int GetPenStyle() const override { return borderStyle_; }
    void SetPenColor(ObjectView& view, uint32_t colour) override;
    uint32_t GetPenColor() const override { return borderColor_; }
    // Only stores (the border is redrawn with the next change).
    void SetPenWidth(ObjectView& view, int width) override;
    int GetPenWidth() const override { return borderWidth_; }
    const Sides& GetSides() const { return sides_; }
    void SetSides(const Sides& sides) { sides_ = sides; }
    // Field setters without a view, for construction, readers and tests.
    void SetBorder(int32_t style, uint32_t colour, int32_t width)
    {
        borderStyle_ = style;
        borderColor_ = colour;
        borderWidth_ = width;
    }

    // --- Frame kind and vertical placement ---------------------------------
    int32_t GetFrameKind() const { return frameKind_; }
    // Nothing when unchanged. A round or missing frame has no left, top and
    // right text margins; every kind gets a solid border and centred rows
    // without line space, and the text is laid out again.
    void SetFrameKind(ObjectView& view, int32_t kind);
    int GetVerAlignment() const override;
    void SetVerAlignment(ObjectView& view, int v) override;
    int32_t GetFrameVerAlignment() const { return frameVerAlign_; }

    // Layout, then the vertical placement of the rows.
    using CTextObj::Reformat;
    bool Reformat(ObjectView& view, int firstRow, bool flag) override;
    // Places the rows by the frame's vertical alignment (round frames only).
    void PlaceRowsVertically();
    // The height the rows need: their heights together plus the last row's
    // line space.
    int32_t TextHeightNeeded() const;
    // Grows the frame downward when its rows are taller than it (after a
    // line break, typing or pasting). Returns whether it grew.
    bool GrowToText(ObjectView& view);
    // The height follows the text both ways (Delete and Backspace when the
    // component window asks text boxes to fit their text).
    void FitHeightToText(ObjectView& view);
    void InsertText(ObjectView& view, const GbkString& text) override;
    void InsertParagraph(ObjectView& view) override;

    // --- Handles, resizing ---------------------------------------------------
    int GetHandleCount() const override { return 8; }
    std::optional<Point> GetHandlePoint(const ObjectView& view, int n) const override;
    void DrawHandles(ObjectView& view, DrawContext* dc, int mode, bool small) override;
    int HitTestHandle(const ObjectView& view, Point point, bool withHandles) const override;
    bool MoveHandleTo(int handle, Point point, ObjectView& view) override;
    void Refresh(ObjectView& view) override;
    // A locked frame (protect state 2) takes no mouse input.
    void OnButtonDown(ObjectView& view, uint32_t flags, Point point) override;
    void OnDoubleClick(ObjectView& view, uint32_t flags, Point point) override;

    // --- Drawing, status, menu, properties ---------------------------------
    void Draw(ObjectView& view, DrawContext& dc) override;
    GbkString GetInfoText() const override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;
    void ShowProperties(ObjectView& view) override;

    // --- Name and input menu -------------------------------------------------
    // The box keeps its alias in box attribute 26, its input-menu type name
    // in attribute 37 and the way a pick goes in in attribute 27 (1: the
    // pick replaces the text, 0: it is appended).
    GbkString GetObjectName() const { return BoxAttributes().string26; }
    void SetObjectName(const GbkString& name) { BoxAttributes().string26 = name; }
    GbkString GetInputMenu() const { return BoxAttributes().string37; }
    void SetInputMenu(const GbkString& menu) { BoxAttributes().string37 = menu; }
    bool InputReplaces() const { return BoxAttributes().int27 != 0; }
    void SetInputReplaces(bool replace) { BoxAttributes().int27 = replace ? 1 : 0; }
    bool HasInputMenu() const { return !GetInputMenu().empty(); }
    // Picks item n (0-based) of the box's input menu from the "MenuData"
    // section of the menu data file: the item is appended or replaces the
    // text, in one undo step. False when nothing was put in.
    bool PickInputMenuItem(ObjectView& view, int n, const std::string& menuDataPath);

protected:
    // The text frame fields in the short form (16 ... 36 bytes of border and
    // kind) and, with `longForm`, the wrap record; the subclasses store the
    // short form.
    void SerializeFrameFields(CArchive& ar, bool longForm);
    // The text without the box's own fill (the frame paints its fill by its
    // kind before the text).
    void DrawTextOnly(ObjectView& view, DrawContext& dc);
    void DrawBorder(DrawContext& dc, const Rect& deviceBox) const;
    void DrawInputMenuMark(DrawContext& dc, const Rect& deviceBox) const;

    Sides sides_;
    int32_t borderStyle_ = kPenNull;
    uint32_t borderColor_ = 0;
    int32_t borderWidth_ = 2;
    int32_t frameKind_ = kRectFrame;
    int32_t frameVerAlign_ = 0;
};

// The values of the sheet "文字框属性" (pages "位置尺寸", "外观", "其它"),
// taken from a frame and applied back. Only the page showing when the sheet
// closes with OK is applied.
struct TextFrameSheetData {
    enum Page : int { kPositionPage = 0, kAppearancePage = 1, kOtherPage = 2 };
    int page = kPositionPage;
    // "位置尺寸", millimetres.
    double left = 0, top = 0, width = 0, height = 0;
    GbkString name;
    // "外观".
    int borderStyle = kPenNull;
    uint32_t borderColor = 0;
    bool transparent = true;
    uint32_t fillColor = 0xFFFFFF;
    int pictureMode = -1;     // -1 "无", 0 "居中", 1 "平铺", 2 "拉伸"
    int hatchStyle = 99;
    uint32_t hatchColor = 0;
    CTextFrame::Sides sides;
    bool ruledLines = false;
    uint32_t ruledLineColor = 0;
    // "其它".
    bool protect = false;
    bool noPrint = false;
    GbkString inputMenu;
    bool inputReplaces = true;
    // What the appearance page offers: the compound styles only for a
    // rectangular frame, and no picture list or side boxes for round ones.
    bool offersCompoundStyles = true;
    bool sidesEnabled = true;

    static TextFrameSheetData From(const CTextFrame& frame);
    // The styles of the border list: 0-5, 100, 101, and 102-105 for a
    // rectangular frame.
    std::vector<int> BorderStyles() const;
    // Empty when the values can be applied, else what is wrong (a style the
    // list does not offer, a negative width or height, an unknown page).
    QString Check() const;
    // Applies the values of `page` (with invalidation before and after);
    // false, changing nothing, when Check fails.
    bool ApplyTo(CTextFrame& frame, ObjectView& view) const;
};

// The object position elements of the XML form (LeftPos, TopPos, ObjWidth,
// ObjHeight, AboveText, RoundType, the four wrap distances, Lock,
// NoPrinte) applied to an object. False for any other element name.
bool ApplyXmlObjectPosition(CBasicObj& obj, const QString& element, const QString& value);
// What the text-box tool (2884) makes: an empty text box with both corners
// at `p`, grown by the drag.
std::unique_ptr<CTextFrame> MakeTextBox(Point p);
// What the text-circle tool (33114) makes: a circular frame holding "1",
// both corners at `p`, grown by the drag (it stays a circle).
std::unique_ptr<CTextFrame> MakeTextCircle(Point p);

// Registers the reader of the XML form's `TextFrame` elements: a new frame
// at (200, 200, 500, 500) on the page, then its content (SimpleText,
// TextObj, ObjName and the position elements; BorderObj is skipped).
void RegisterTextFrameXmlReader();

// Shows the sheet; true on OK with the values changed in place (the view
// installs it, so that this library stays free of widgets).
using TextFrameSheetRunner = std::function<bool(TextFrameSheetData&)>;
void SetTextFrameSheetRunner(TextFrameSheetRunner runner);

} // namespace lanmo
