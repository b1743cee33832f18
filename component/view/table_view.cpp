/*
 * Shows a work form's pages on a scrolling desk and routes mouse, key and input-method input to
 * the body text, the selected objects and the drawing tools. Arrange lays the pages out in rows
 * from the zoom and the viewport, then sets the desk offset, the scroll bars and the caret;
 * painting and hit testing both go through PageWindowRect, so they agree on where each page lies.
 * Page coordinates are always taken relative to the current page, which clicks, drags and
 * scroll-bar drags change. Edits are recorded through the undo manager before or around the
 * change, and host notifications leave through Raise. InitialUpdate must run before anything else
 * does useful work, since most methods return early while workForm_ is null.
 */
#include "component/view/table_view.h"

#include "component/model/class_kind.h"
#include "component/model/protection.h"
#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/table/table_formulas.h"
#include "component/table/table_frame.h"
#include "component/table/table_cell.h"
#include "component/table/table_frame.h"
#include "component/text/text_obj.h"
#include "component/view/decoration_commands.h"
#include "component/view/document_session.h"
#include "component/view/formula_dialog.h"
#include "component/view/page_painter.h"
#include "component/view/remote_fetch.h"
#include "component/view/undo_manager.h"
#include "component/view/undo_steps.h"
#include "component/view/tools/draw_tool.h"
#include "component/view/view_commands.h"
#include "platform/draw/draw_context.h"
#include "platform/muldiv.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace lanmo {
namespace {

// Also the width of the strip between rows and columns of pages; every desk and hit-test formula
// adds it once per page.
constexpr int kGap = 3;            // pixels between pages and around the desk
// Added to the desk height when the largest scroll position is computed, so that a scroll to the
// end shows this many pixels past the last row.
constexpr int kBelowLastRow = 6;   // the last scroll position leaves this below the desk
// Interval of the auto-scroll timer that runs while a drag holds the pointer outside the viewport.
constexpr int kAutoScrollMs = 50;

// QRect's right() and bottom() are inclusive while Rect's edges are exclusive, hence the +1:
// QRect(0, 0, 10, 10) has right() 9 and becomes a Rect with right 10.
Rect ToRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }
// The inverse of ToRect, built from width and height so that the exclusive edges map back without
// an off-by-one.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The key codes objects receive (the platform's virtual keys).
uint32_t VirtualKey(int qtKey)
{
    // Keys without a case here fall through to the default, which passes printable ASCII key codes
    // unchanged (Qt::Key_A is 0x41) and turns every other key into 0.
    switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Delete: return 0x2E;
    default: return qtKey >= 0x20 && qtKey < 0x7F ? uint32_t(qtKey) : 0;
    }
}

// Translates Qt's button and modifier state into the kMk flag bits the objects and tools read; the
// middle button and other modifiers are dropped.
uint32_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    uint32_t flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= kMkLButton;
    if (buttons & Qt::RightButton)
        flags |= kMkRButton;
    if (mods & Qt::ShiftModifier)
        flags |= kMkShift;
    if (mods & Qt::ControlModifier)
        flags |= kMkControl;
    return flags;
}

// Typed text without control characters (every byte below 32 outside a
// double-byte character).
GbkString WithoutControls(const GbkString& text)
{
    // Walks the raw bytes so a trail byte is never mistaken for a control character.
    const std::string& in = text.bytes();
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto b = static_cast<unsigned char>(in[i]);
        // A lead byte with a byte after it is copied together with that byte, whatever its value;
        // a lead byte at the very end has no partner and is kept only if it is 32 or above. "a\tb"
        // becomes "ab".
        if (IsGbkLeadByte(b) && i + 1 < in.size()) {
            out += in[i];
            out += in[++i];
        } else if (b >= 32) {
            out += in[i];
        }
    }
    return GbkString(std::move(out));
}

// The cells an edit at the caret of `box` removes: the selection; else the
// character Backspace (direction -1) or Delete (1) takes; else `covered`
// bytes from the caret (overtyping). The box's own position rules decide, as
// they do in the edit.
std::pair<int64_t, int64_t> EditedRange(const CTextObj& box, int direction, int64_t covered)
{
    // An empty box has no positions to measure, so the range is empty at 0.
    if (box.RowCount() == 0)
        return {0, 0};
    if (box.HasSelection())
        return {box.ToAbsolute(box.Anchor()), box.ToAbsolute(box.Caret())};
    // Absolute byte offset of the caret, after the box has moved it to a legal position; never
    // below 0.
    const int64_t a = std::max<int64_t>(0, box.ToAbsolute(box.NormalizeCaret(box.Caret())));
    const int64_t length = box.TextLength();
    // Maps an absolute offset to a position and back, so a step of two bytes lands where the box
    // itself would put a caret.
    const auto at = [&](int64_t x) { return box.ToAbsolute(box.FromAbsolute(x)); };
    if (direction < 0)
        return a <= 0 ? std::pair{a, a} : std::pair{at(a - 2), at(a)};
    if (direction > 0)
        return a >= length ? std::pair{a, a} : std::pair{at(a), at(a + 2)};
    // Overtyping "ab" at offset 10 gives covered 4 and the range [10, 14], cut at the text's
    // length; with covered 0 the range is the empty one at the caret.
    return covered > 0 ? std::pair{at(a), at(std::min(a + covered, length))} : std::pair{a, a};
}

// The text being edited inside a selected object: a text frame, or the
// current cell of a table (its rows measured from the cell's corner and
// moved down by its vertical alignment), with where the text's corner lies
// on the page. Nothing for objects that stand in text.
struct EditedText {
    // The text whose caret is shown: the frame itself or the table's current cell.
    CTextObj* box = nullptr;
    // The page position of the text's corner, replacing the box's own bounds when the caret is
    // placed.
    Point origin;
};
std::optional<EditedText> EditedObjectText(CBasicObj* obj)
{
    // An object not in edit mode, or one with a parent (standing in a run of text), yields
    // nothing.
    if (!obj || obj->GetEditMode() == 0 || obj->GetParent())
        return std::nullopt;
    const Rect b = obj->GetBounds().Normalized();
    if (auto* table = dynamic_cast<CTableFrame*>(obj)) {
        CTableCell* cell = table->CurrentCell();
        if (!cell || cell->GetEditMode() == 0)
            return std::nullopt;
        const Rect c = cell->GetBounds().Normalized();
        // The cell's bounds are relative to the table, so the table's corner is added, plus the
        // cell's text offset downward.
        return EditedText{cell, {b.left + c.left, b.top + c.top + cell->TextOffset()}};
    }
    if (auto* text = dynamic_cast<CTextObj*>(obj))
        return EditedText{text, {b.left, b.top}};
    return std::nullopt;
}

} // namespace

// Reads the three values the view uses from the process-wide profile; ReloadSettings calls this
// again to pick up changes.
ViewSettings ViewSettings::FromProfile()
{
    const Profile& p = Profile::Instance();
    ViewSettings s;
    s.maxUndoTimes = p.MaxUndoTimes();
    s.moveStep = p.MoveStep();
    s.maxIterriveCount = p.MaxIterriveCount();
    return s;
}

// The result divides desk pixels into scroll-bar units. A desk 100000 high in a window 767 high
// gives over 99241, 99241 / 32000 = 3, so a ratio of 4, and the bar's largest value (100000 + 6 -
// 767) / 4 = 24809 fits.
int DeskScrollRatio(int deskHeight, int clientHeight)
{
    // Scroll bars keep to 16-bit ranges. A window 32767 pixels high or more
    // needs no scaling (and the formula would divide by zero or less).
    if (clientHeight >= 32767)
        return 1;
    // The 8 is extra slack on top of the desk height before the ratio is taken.
    const int over = deskHeight - clientHeight + 8;
    if (over <= 0)
        return 1;
    return over / (32767 - clientHeight) + 1;
}

// Callers that must react to added pages compare the page count before and after, as ReflowText
// does.
void ReflowWorkFormText(CWorkForm& workForm, ObjectView& view)
{
    // The body text may flow onto pages that the reflow adds: the count is
    // read again after every page.
    for (int i = 0; i < workForm.GetPageCount(); ++i)
        if (CTablePage* page = workForm.GetPage(i))
            page->ReflowText(view);
}

// Scroll positions are kept in desk pixels in scrollX_ and scrollY_; the scroll bars only mirror
// them, divided by ratio_ vertically.
CTableView::CTableView(DocumentSession& session, QWidget* parent)
    : QAbstractScrollArea(parent), session_(session), settings_(ViewSettings::FromProfile())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    // The bars stay, so that the window's width does not change with the
    // zoom (fit-width would otherwise chase its own scroll bar).
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // While the vertical slider is dragged, the desk follows and a label near the top-right corner
    // shows the 1-based number of the page at the top-left of the visible desk.
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
        ScrollTo(value * ratio_);
        const int page = PageAt({std::max(0, deskX_) + kGap, kGap});
        if (page >= 0 && indicator_) {
            indicator_->setText(QString::number(page + 1));
            indicator_->adjustSize();
            // Kept at least at x 0 when the viewport is narrower than the label.
            indicator_->move(std::max(0, ViewportWidth() - indicator_->width() - 4), 4);
            indicator_->show();
            indicator_->raise();
        }
    });
    // The page under the top-left corner becomes current only when the slider is let go, not at
    // every move.
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        if (indicator_)
            indicator_->hide();
        const int page = PageAt({std::max(0, deskX_) + kGap, kGap});
        if (page >= 0)
            SetCurrentPage(page);
    });
    // Returns the index into `items` of the chosen entry, or nothing when the menu is dismissed;
    // separators carry no action and so can never be chosen.
    chooseMenu_ = [this](const QStringList& items, QPoint at) -> std::optional<int> {
        QMenu menu(this);
        // An empty text stands for a separator.
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].isEmpty())
                menu.addSeparator();
            else
                menu.addAction(items[i])->setData(i);
        }
        const QAction* chosen = menu.exec(viewport()->mapToGlobal(at));
        if (!chosen)
            return std::nullopt;
        return chosen->data().toInt();
    };
    // Created after settings_, whose undo limit it takes; ReloadSettings passes later changes on
    // through SetLimit.
    undo_ = std::make_unique<UndoManager>(*this, settings_.maxUndoTimes);
}

CTableView::~CTableView() = default;

bool CTableView::InitialUpdate(int workFormIndex)
{
    // A view shown anew (another document, another work form) keeps no step.
    undo_->Clear();
    // Pointers into the previous work form are dropped before a new one is looked up, so none can
    // outlive its objects.
    selection_.clear();
    editBox_ = nullptr;
    textTool_ = true;
    toolType_ = kSelectToolType;
    rubberBand_ = false;
    caret_.reset();
    preedit_.clear();
    // A null work form leaves every other method inert, since they all test workForm_.
    workForm_ = session_.Data().GetWorkForm(workFormIndex);
    if (!workForm_) {
        // Nothing to show: the main window is asked to close, once the
        // caller has returned.
        QMetaObject::invokeMethod(window(), &QWidget::close, Qt::QueuedConnection);
        return false;
    }
    ReadScreenDpi();
    currentPage_ = 0;
    // Pages that have neither objects nor column texts get their body text boxes built here, so
    // that typing and caret placement find a box on every page.
    for (const auto& page : workForm_->Pages())
        if (page && page->Objects().empty() && page->ColumnTexts().empty())
            workForm_->BuildColumnTexts(*page);
    // Created once and reused across later InitialUpdate calls.
    if (!indicator_) {
        indicator_ = new QLabel(viewport());
        indicator_->setFrameShape(QFrame::Box);
        indicator_->setAutoFillBackground(true);
        indicator_->hide();
    }
    // Restores the zoom saved in the work form; SetZoom writes it back and runs Arrange, which
    // also sets the caret and scroll bars.
    SetZoom(workForm_->m_zoomMode, workForm_->m_zoomPercent);
    return true;
}

// ------------------------------------------------------------------ zoom and desk

int CTableView::ViewportWidth() const { return viewport()->width(); }
int CTableView::ViewportHeight() const { return viewport()->height(); }
// At least 1 so that the fit-zoom divisions in SetZoom cannot divide by zero.
int CTableView::PageWidthAt100() const { return std::max(1, lanmo::DocToDevice(workForm_->GetPageSize().cx, 100, dpi_)); }
int CTableView::PageHeightAt100() const { return std::max(1, lanmo::DocToDevice(workForm_->GetPageSize().cy, 100, dpi_)); }

void CTableView::SetZoom(int mode, int value)
{
    if (!workForm_)
        return;
    // The fit values leave 9 pixels of the viewport free. With a viewport 809 wide and a page 800
    // pixels wide at 100%, fitWidth is MulDiv(800, 100, 800) = 100.
    const int cw = ViewportWidth(), ch = ViewportHeight();
    const int w100 = PageWidthAt100(), h100 = PageHeightAt100();
    const int fitWidth = MulDiv(cw - 9, 100, w100);
    const int fitHeight = MulDiv(ch - 9, 100, h100);
    int percent = zoom_;
    switch (mode) {
    // A relative step is turned into a plain percentage before it is stored, so the saved mode is
    // never kZoomAdd.
    case kZoomAdd: percent = zoom_ + value; mode = kZoomPercent; break;
    case kZoomPercent: percent = value; break;
    case kZoomFitWidth: percent = fitWidth; break;
    case kZoomFitHeight: percent = fitHeight; break;
    case kZoomWholePage: percent = std::min(fitWidth, fitHeight); break;
    // Two pages side by side with a gap of 3 between them, but never larger than fits the page
    // height.
    case kZoomTwoPages: percent = std::min(MulDiv(cw - 9, 100, 2 * w100 + 3), fitHeight); break;
    // A value of 0 asks for as many as five pages across; any other value is taken as the
    // percentage.
    case kZoomSideBySide: percent = value == 0 ? MulDiv(cw - 15, 100, 5 * w100) - 1 : value; break;
    default: return;
    }
    zoomMode_ = mode;
    // Every mode ends in the range 10 to 400 percent, including the fit modes on a tiny viewport.
    zoom_ = std::clamp(percent, 10, 400);
    workForm_->m_zoomMode = zoomMode_;
    workForm_->m_zoomPercent = zoom_;
    Arrange();
}

void CTableView::Arrange()
{
    if (!workForm_)
        return;
    const Size size = workForm_->GetPageSize();
    // Page size in device pixels at the current zoom; at least 1 so the layout divisions below
    // stay defined.
    pageW_ = std::max(1, DocToDevice(size.cx));
    pageH_ = std::max(1, DocToDevice(size.cy));
    const int cw = ViewportWidth(), ch = ViewportHeight();
    // Number of pages that fit across: with a viewport 1000 wide and pages 400 wide, (1000 - 3) /
    // 403 = 2.
    const int fit = std::max(1, (cw - kGap) / (pageW_ + kGap));
    switch (zoomMode_) {
    case kZoomPercent:
        // A plain percentage that leaves room for more than one page switches to side-by-side, and
        // side-by-side switches back when only one fits, so the mode follows the window's width.
        perRow_ = fit;
        if (fit > 1)
            zoomMode_ = kZoomSideBySide;
        break;
    case kZoomTwoPages: perRow_ = 2; break;
    case kZoomSideBySide:
        perRow_ = fit;
        if (fit == 1)
            zoomMode_ = kZoomPercent;
        break;
    default: perRow_ = 1; break;
    }
    const int pages = std::max(1, workForm_->GetPageCount());
    // Rounded up: 5 pages at 2 per row make 3 rows.
    rows_ = (pages + perRow_ - 1) / perRow_;
    // Two pages 400 wide make a desk 2 * 403 + 3 = 809 wide.
    deskW_ = perRow_ * (pageW_ + kGap) + kGap;
    deskH_ = rows_ * (pageH_ + kGap) + kGap;

    // A desk wider than the viewport scrolls; a narrower one is centred, except side-by-side,
    // which stays at the left edge.
    if (deskW_ > cw) {
        scrollX_ = std::clamp(scrollX_, 0, deskW_ - cw);
        deskX_ = -scrollX_;
    } else {
        scrollX_ = 0;
        deskX_ = zoomMode_ == kZoomSideBySide ? 0 : (cw - deskW_) / 2;
    }
    if (deskH_ <= ch) {
        scrollY_ = 0;
        deskY_ = zoomMode_ == kZoomSideBySide ? 0 : (ch - deskH_) / 2;
    } else {
        // When the current page's row is wholly outside the visible band, the view jumps to put
        // that row at the top.
        const int rowTop = PageDeskRect(currentPage_).top;
        if (rowTop + pageH_ <= scrollY_ || rowTop >= scrollY_ + ch)
            scrollY_ = rowTop - kGap;
        // The largest position shows kBelowLastRow pixels past the desk's bottom edge.
        scrollY_ = std::clamp(scrollY_, 0, std::max(0, deskH_ + kBelowLastRow - ch));
        deskY_ = -scrollY_;
    }
    // The caret is placed after the desk offsets are final, since its rectangle is in window
    // coordinates.
    UpdateScrollBars();
    UpdateCaret();
    viewport()->update();
}

void CTableView::UpdateScrollBars()
{
    // Raised while the bars are set, so that scrollContentsBy, which the bars' value changes call,
    // does not read them back as a user's scroll.
    arranging_ = true;
    const int cw = ViewportWidth(), ch = ViewportHeight();
    ratio_ = DeskScrollRatio(deskH_, ch);
    QScrollBar* v = verticalScrollBar();
    // The same largest scroll position as in Arrange and ScrollTo, expressed in bar units by
    // dividing by ratio_.
    const int maxY = deskH_ > ch ? std::max(0, deskH_ + kBelowLastRow - ch) : 0;
    v->setRange(0, maxY / ratio_);
    // A page step leaves 6 pixels of the old screen in view, matching ScrollPages; a line step is
    // a tenth of the viewport, matching ScrollLines.
    v->setPageStep(std::max(1, (ch - 6) / ratio_));
    v->setSingleStep(std::max(1, ch / 10 / ratio_));
    v->setValue(scrollY_ / ratio_);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, deskW_ - cw));
    h->setPageStep(std::max(1, cw));
    h->setSingleStep(std::max(1, cw / 10));
    h->setValue(scrollX_);
    arranging_ = false;
}

Rect CTableView::PageDeskRect(int index) const
{
    // Index 3 with 2 pages per row lies in column 1, row 1, so its left edge is 3 + 403 = 406 for
    // pages 400 wide.
    const int col = index % perRow_;
    const int row = index / perRow_;
    const int left = kGap + col * (pageW_ + kGap);
    const int top = kGap + row * (pageH_ + kGap);
    return {left, top, left + pageW_, top + pageH_};
}

// The same rectangle shifted into viewport coordinates by the desk offset, which is negative while
// scrolled.
Rect CTableView::PageWindowRect(int index) const { return PageDeskRect(index).Offset(deskX_, deskY_); }

std::vector<int> CTableView::VisiblePages() const
{
    std::vector<int> pages;
    if (!workForm_)
        return pages;
    const int count = workForm_->GetPageCount();
    // Desk y of the viewport's top edge.
    const int top = -deskY_;
    const int firstRow = std::max(0, (top - kGap) / (pageH_ + kGap));
    // Rows are taken from the first one reaching into the viewport to the last one starting inside
    // it; a partly filled last row yields only the pages that exist.
    const int lastRow = std::min(rows_ - 1, (top + ViewportHeight()) / (pageH_ + kGap));
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 0; c < perRow_; ++c) {
            const int i = r * perRow_ + c;
            if (i < count)
                pages.push_back(i);
        }
    return pages;
}

void CTableView::SetCurrentPage(int index)
{
    // Out-of-range indices and the page already current are ignored, so the outlines are repainted
    // only on a real change.
    if (!workForm_ || index < 0 || index >= workForm_->GetPageCount() || index == currentPage_)
        return;
    // The outlines of the old and the new current page change colour.
    if (pageOutline_)
        viewport()->update(ToQRect(PageWindowRect(currentPage_)).adjusted(-2, -2, 2, 2));
    currentPage_ = index;
    if (pageOutline_)
        viewport()->update(ToQRect(PageWindowRect(currentPage_)).adjusted(-2, -2, 2, 2));
    // The session is told only when this view shows the session's current work form.
    if (session_.CurrentWorkForm() == workForm_)
        session_.SetCurrentPage(index);
}

CTablePage* CTableView::CurrentTablePage() const { return workForm_ ? workForm_->GetPage(currentPage_) : nullptr; }

int CTableView::PageAt(Point p) const
{
    if (!workForm_)
        return -1;
    // Desk coordinates with the first gap removed; points left of or above the first page hit
    // nothing.
    const int x = p.x - deskX_ - kGap, y = p.y - deskY_ - kGap;
    if (x < 0 || y < 0)
        return -1;
    const int col = x / (pageW_ + kGap), row = y / (pageH_ + kGap);
    // Points in the gap after a page fall outside it: with pages 400 wide, x 401 lies in column 0
    // but 401 % 403 is 401, which is past the page's width, so nothing is hit.
    if (col >= perRow_ || x % (pageW_ + kGap) >= pageW_ || y % (pageH_ + kGap) >= pageH_)
        return -1;
    const int index = row * perRow_ + col;
    // A free slot in a partly filled last row is also no page.
    return index < workForm_->GetPageCount() ? index : -1;
}

Point CTableView::WindowToPage(Point p) const
{
    // Page coordinates are always relative to the current page, whatever page the point lies on;
    // callers make the page under the pointer current first where it matters.
    const Rect page = PageWindowRect(currentPage_);
    return DeviceToDoc(Point{p.x - page.left, p.y - page.top});
}

Point CTableView::PageToWindow(Point p) const
{
    const Rect page = PageWindowRect(currentPage_);
    const Point d = DocToDevice(p);
    return {d.x + page.left, d.y + page.top};
}

// ------------------------------------------------------------------ scrolling

void CTableView::ScrollTo(int y)
{
    // Clamps to the same range as Arrange; a desk that fits the viewport never scrolls.
    const int ch = ViewportHeight();
    const int maxY = deskH_ > ch ? std::max(0, deskH_ + kBelowLastRow - ch) : 0;
    y = std::clamp(y, 0, maxY);
    if (deskH_ <= ch || y == scrollY_)
        return;
    // Positive when scrolling up: viewport()->scroll moves the painted content by this much.
    const int dy = scrollY_ - y;
    scrollY_ = y;
    deskY_ = -scrollY_;
    // The bar is set under the arranging_ guard so that scrollContentsBy does not act on it again.
    arranging_ = true;
    verticalScrollBar()->setValue(scrollY_ / ratio_);
    arranging_ = false;
    // A scroll of more than a screen repaints everything; smaller ones move
    // what is already painted.
    if (std::abs(dy) >= ch)
        viewport()->update();
    else
        viewport()->scroll(0, dy);
    UpdateCaret();
}

// One line is a tenth of the viewport height, as the bar's single step.
void CTableView::ScrollLines(int lines) { ScrollTo(scrollY_ + lines * (ViewportHeight() / 10)); }

// A page step keeps 6 pixels of the previous screen in view.
void CTableView::ScrollPages(int pages) { ScrollTo(scrollY_ + pages * (ViewportHeight() - 6)); }

void CTableView::scrollContentsBy(int, int)
{
    // Changes made by the view itself set the bars under arranging_ and are skipped here.
    if (arranging_)
        return;
    // The user moved a scroll bar.
    const int cw = ViewportWidth();
    if (deskW_ > cw) {
        scrollX_ = std::clamp(horizontalScrollBar()->value(), 0, deskW_ - cw);
        deskX_ = -scrollX_;
    }
    const int wanted = verticalScrollBar()->value() * ratio_;
    // Only a bar value different from the current one at the ratio's granularity replaces
    // scrollY_; otherwise a finer position set by ScrollTo would be rounded down to a multiple of
    // ratio_.
    if (wanted / ratio_ != scrollY_ / ratio_) {
        scrollY_ = std::clamp(wanted, 0, std::max(0, deskH_ + kBelowLastRow - ViewportHeight()));
        deskY_ = -scrollY_;
    }
    viewport()->update();
    UpdateCaret();
}

void CTableView::wheelEvent(QWheelEvent* event)
{
    // One line per notch (120 units), up for positive movement.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        ScrollLines(-notches);
    event->accept();
}

// Runs from the auto-scroll timer while the left button is held outside the viewport, and feeds
// the drag the pointer's last position as if it had moved.
void CTableView::AutoScrollStep(Point p, Qt::KeyboardModifiers modifiers)
{
    const int cw = ViewportWidth(), ch = ViewportHeight();
    // Horizontal scrolling takes precedence: a pointer beyond both edges scrolls only across, one
    // tenth of the viewport per tick.
    if (p.x < 0 || p.x >= cw) {
        const int step = std::max(1, cw / 10);
        const int x = std::clamp(scrollX_ + (p.x < 0 ? -step : step), 0, std::max(0, deskW_ - cw));
        if (x != scrollX_) {
            scrollX_ = x;
            deskX_ = -scrollX_;
            arranging_ = true;
            horizontalScrollBar()->setValue(scrollX_);
            arranging_ = false;
            viewport()->update();
        }
    } else if (p.y < 0 || p.y >= ch) {
        // Vertically one line per tick; ScrollTo clamps at either end.
        ScrollLines(p.y < 0 ? -1 : 1);
    } else {
        // A pointer back inside the viewport neither scrolls nor moves the drag.
        return;
    }
    // Only one of Shift, Control or the left button is passed on, chosen in that order.
    const uint32_t flags = (modifiers & Qt::ShiftModifier)     ? kMkShift
                           : (modifiers & Qt::ControlModifier) ? kMkControl
                                                               : kMkLButton;
    // The receiver of the synthetic move follows the same order as mouseMoveEvent: a tool's
    // gesture, then a text selection, then the selected object.
    if (CDrawTool* tool = CDrawTool::Find(toolType_); tool && tool->InGesture()) {
        tool->OnMouseMove(*this, flags, WindowToPage(p));
    } else if (textTool_ && editBox_) {
        PlaceTextCaret(WindowToPage(p), true);
    } else if (CBasicObj* obj = SelectedObject()) {
        obj->OnMouseMove(*this, flags, WindowToPage(p));
    }
}

void CTableView::timerEvent(QTimerEvent* event)
{
    // Other timers go to the base class.
    if (event->timerId() != autoScroll_.timerId())
        return QAbstractScrollArea::timerEvent(event);
    // The timer stops itself once the button has been released, even if a release event was
    // missed.
    if (!leftDown_)
        return autoScroll_.stop();
    AutoScrollStep(lastMouse_, lastModifiers_);
}

// ------------------------------------------------------------------ painting

void CTableView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The whole damaged area is first filled with the desk colour; pages are drawn over it.
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (!workForm_ || paintingSuspended_)
        return;
    // Only pages that meet the damaged area are painted.
    const Rect clip = ToRect(event->rect());
    std::vector<int> shown;
    for (int i : VisiblePages())
        if (PageWindowRect(i).Intersects(clip))
            shown.push_back(i);
    // One drawing context for all pages; the Saver below restores its origin after each page.
    DrawContext dc(painter, DeviceKind::Screen, dpi_, zoom_);
    // The sheets first, then each page's objects with itself as the page.
    for (int i : shown) {
        const Rect r = PageWindowRect(i);
        if (pageOutline_) {
            // Each sheet framed just outside the page, the current one wider
            // and in colour.
            const bool current = i == currentPage_;
            const int width = current ? 2 : 1;
            // An outline of 2 pixels around the current page and 1 around the others, drawn as a
            // filled rectangle under the white sheet.
            painter.fillRect(ToQRect(r).adjusted(-width, -width, width, width),
                             ToQColor(current ? 0xA00000 : 0x000000));
            painter.fillRect(ToQRect(r), Qt::white);
            // In outline mode the page background is painted only when asked for; the objects are
            // painted in the second pass regardless.
            if (!outlineBackground_)
                continue;
        }
        DrawContext::Saver keep(dc);
        dc.MoveOrigin(r.left, r.top);
        PaintPageBackground(*workForm_, dc);
    }
    for (int i : shown) {
        CTablePage* page = workForm_->GetPage(i);
        // Column texts marked dirty are reformatted before drawing, so a page shows its laid-out
        // text even when no reflow has run.
        for (const auto& column : page->ColumnTexts())
            if (auto* box = dynamic_cast<CTextObj*>(column.get()); box && box->IsLayoutDirty())
                box->Reformat(*this, 0, false);
        const Rect r = PageWindowRect(i);
        DrawContext::Saver keep(dc);
        dc.MoveOrigin(r.left, r.top);
        DrawPage(*this, *workForm_, *page, dc);
    }
    // The outlines of a move, a resize or a rubber band under way.
    if (const CDrawTool* tool = CDrawTool::Find(toolType_)) {
        // Tool outlines are in page units of the current page and are shifted onto its window
        // rectangle.
        const Rect page = PageWindowRect(currentPage_);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        for (const Rect& r : tool->DragOutlines(*this))
            painter.drawRect(ToQRect(DocToDevice(r).Normalized().Offset(page.left, page.top)));
    }
    // The caret and preedit text are drawn only while the view has focus; focusInEvent and
    // focusOutEvent repaint its area.
    if (caret_ && hasFocus()) {
        if (!preedit_.isEmpty()) {
            QFont font = painter.font();
            // The preedit text is sized from the caret: four fifths of its height, at least 8
            // pixels.
            font.setPixelSize(std::max(8, caret_->height() * 4 / 5));
            font.setUnderline(true);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QRect area(caret_->left(), caret_->top(), 4000, caret_->height());
            // A white box as wide as the preedit text hides what lies underneath before the
            // underlined text is drawn.
            painter.fillRect(QRect(caret_->topLeft(), QSize(QFontMetrics(font).horizontalAdvance(preedit_),
                                                            caret_->height())),
                             Qt::white);
            painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, preedit_);
        } else {
            painter.fillRect(*caret_, Qt::black);
        }
    }
}

void CTableView::ReadScreenDpi()
{
    // Rounded to the nearest integer: a logical DPI of 95.9 becomes 96; never below 1.
    if (QScreen* screen = this->screen())
        dpi_ = std::max(1, int(screen->logicalDotsPerInchY() + 0.5));
}

void CTableView::BeginPrinting()
{
    // While set, paintEvent fills the background only and draws no page.
    paintingSuspended_ = true;
}

void CTableView::EndPrinting()
{
    paintingSuspended_ = false;
    // The DPI is read again and the zoom reapplied, since page sizes in pixels depend on both.
    ReadScreenDpi();
    if (workForm_)
        SetZoom(zoomMode_, zoom_);
    viewport()->update();
}

void CTableView::SetPageOutlineMode(bool on, bool background)
{
    // Unchanged settings repaint nothing.
    if (on == pageOutline_ && background == outlineBackground_)
        return;
    pageOutline_ = on;
    outlineBackground_ = background;
    viewport()->update();
}

void CTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fit modes depend on the viewport size, so the zoom is recomputed, which also runs
    // Arrange.
    if (workForm_)
        SetZoom(zoomMode_, zoom_);
}

void CTableView::InvalidateDeviceRect(const Rect& deviceRect)
{
    // deviceRect is in device pixels relative to the current page; it is moved onto that page's
    // window rectangle and widened by a pixel each way.
    const Rect page = PageWindowRect(currentPage_);
    viewport()->update(ToQRect(deviceRect.Normalized().Offset(page.left, page.top)).adjusted(-1, -1, 1, 1));
}

// ------------------------------------------------------------------ ObjectView

bool CTableView::IsSelected(const CBasicObj& obj) const
{
    // A linear search; selection_ holds raw object pointers without ownership.
    return std::find(selection_.begin(), selection_.end(), &obj) != selection_.end();
}

DocProtection CTableView::Protection() const
{
    const CTamselData& data = session_.Data();
    // Read-only wins over fill-form when both are set.
    return data.IsReadOnly() ? DocProtection::ReadOnly
           : data.IsFillForm() ? DocProtection::FillForm
                               : DocProtection::None;
}

void CTableView::MarkModified() { session_.MarkModified(); }

void CTableView::ReflowPageText(CTablePage& page) { page.ReflowText(*this); }

void CTableView::RecordUndo(CBasicObj& obj)
{
    // A cell is put back with its table: a step restores page objects.
    CBasicObj* whole = &obj;
    // A cell inside a table is recorded through its table.
    if (IsKindOfName(obj, "CTableCell") && obj.GetParent())
        whole = obj.GetParent();
    // Headers and footers belong to the work form, not to a page.
    if (!RecordHeadFootSnapshot(*this, *whole))
        undo_->RecordSnapshot(*whole);
}

void CTableView::Undo()
{
    if (undo_->Undo())
        AfterUndoStep();
}

void CTableView::Redo()
{
    if (undo_->Redo())
        AfterUndoStep();
}

// Called only after a step that actually ran, never after an empty undo or redo.
void CTableView::AfterUndoStep()
{
    // The step put cells back; the formulas that read them follow.
    Formulas().RecalculateAfterUndo(*this);
    UpdateCaret();
    viewport()->update();
    // Cursors and hover state follow the pointer over what changed.
    QMouseEvent move(QEvent::MouseMove, QPointF(lastMouse_.x, lastMouse_.y),
                     viewport()->mapToGlobal(QPointF(lastMouse_.x, lastMouse_.y)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport(), &move);
    Raise(-1);
}

void CTableView::ClearUndo() { undo_->Clear(); }

// The undo manager takes ownership of the page; when it refuses, all steps are dropped since some
// may refer to the page.
void CTableView::PageRemoved(std::unique_ptr<CTablePage> page, int index)
{
    LeaveBodyText();
    // Lets DeleteCurrentPage learn that the page reached the undo manager during
    // session_.DeletePage.
    pageHandedOver_ = true;
    if (!undo_->RecordPageRemoved(std::move(page), index))
        undo_->Clear();
}

void CTableView::PlaceBodyCaret(CTextObj& box, int64_t offset)
{
    // A selection in another box is cleared before the caret moves away from it.
    if (editBox_ && editBox_ != &box && editBox_->HasSelection())
        editBox_->ClearSelection();
    // Deselecting any object comes before the text tool is set, since Select(nullptr) ends the
    // edits of the objects it leaves.
    Select(nullptr);
    textTool_ = true;
    editBox_ = &box;
    // offset is an absolute byte offset into the box's text.
    box.SetCaret(box.FromAbsolute(offset));
    box.SyncTypingAttributes();
    // The page of the box becomes current so that the caret is shown and page coordinates refer to
    // it.
    const int index = workForm_->IndexOfPage(box.GetPage());
    if (index >= 0)
        SetCurrentPage(index);
    UpdateCaret();
}

void CTableView::LeaveBodyText()
{
    // Only the reference is dropped; the box keeps its caret and selection.
    editBox_ = nullptr;
    UpdateCaret();
}

void CTableView::SelectAndClick(CBasicObj& obj, uint32_t flags, Point point)
{
    Select(&obj);
    obj.OnButtonDown(*this, flags, point);
}

void CTableView::ReflowText()
{
    if (!workForm_)
        return;
    const int pages = workForm_->GetPageCount();
    ReflowWorkFormText(*workForm_, *this);
    // Added or removed pages change the desk, so the layout is rebuilt only then.
    if (workForm_->GetPageCount() != pages)
        Arrange();
    viewport()->update();
    UpdateCaret();
}

// ------------------------------------------------------------------ selection

void CTableView::Select(CBasicObj* obj)
{
    // Each previously selected object is repainted with its handles; any that were edited, except
    // the new object, end their edit first.
    for (CBasicObj* old : selection_) {
        // An object left while edited keeps what was typed (a cell formats it).
        if (old != obj && old->GetEditMode() != 0)
            old->EndEdit(*this);
        // Also repaints the object being selected again, so its handles are redrawn.
        old->Invalidate(*this, true);
    }
    selection_.clear();
    // Select(nullptr) only clears; it leaves the text tool flag as it was.
    if (obj) {
        // A selected object belongs to the selection tool.
        textTool_ = false;
        selection_.push_back(obj);
        obj->Invalidate(*this, true);
        UpdateCaret();
    }
}

void CTableView::UseSelectionTool()
{
    // The text selection is cleared, but editBox_ and its caret are kept for a later return to the
    // text.
    if (editBox_ && editBox_->HasSelection()) {
        editBox_->ClearSelection();
        editBox_->Invalidate(*this, false);
    }
    textTool_ = false;
    UpdateCaret();
}

void CTableView::CancelSelection()
{
    // Deselects the objects and leaves the text tool, in that order.
    Select(nullptr);
    UseSelectionTool();
}

void CTableView::SelectAll()
{
    if (!workForm_)
        return;
    // With the text tool the whole text of the typing box is selected; with the selection tool all
    // top-level objects of the current page.
    if (CTextObj* box = TypingTarget(); box && textTool_) {
        box->SelectAll(*this);
        box->Invalidate(*this, false);
    } else if (CTablePage* page = CurrentTablePage(); page && !textTool_) {
        // With the selection tool: every object of the page.
        std::vector<CBasicObj*> all;
        all.reserve(page->Objects().size());
        for (const auto& obj : page->Objects())
            all.push_back(obj.get());
        // SetSelection updates the caret itself, hence the early return.
        SetSelection(std::move(all));
        return;
    }
    UpdateCaret();
}

void CTableView::DeleteSelection()
{
    // Deleting is refused in both read-only and fill-form documents.
    if (Protection() != DocProtection::None)
        return;
    if (textTool_ && editBox_) {
        // With the text tool only a text selection is deleted, through the Delete key's path, so
        // the undo step is recorded as for a key.
        if (editBox_->HasSelection())
            TextToolKey(Qt::Key_Delete);
        return;
    }
    CTablePage* page = CurrentTablePage();
    if (!page || selection_.empty())
        return;
    // Copied because Select(nullptr) below clears selection_.
    const std::vector<CBasicObj*> doomed = selection_;
    Select(nullptr);
    // The step keeps what was removed, so that undo puts the same objects back.
    std::vector<std::unique_ptr<CBasicObj>> removed;
    for (CBasicObj* obj : doomed) {
        // Selected objects on other pages stay where they are.
        if (obj->GetPage() != page)
            continue;
        obj->Invalidate(*this, true);
        // Only objects the page actually hands back are kept for the undo step.
        if (std::unique_ptr<CBasicObj> taken = page->RemoveObject(*this, obj, false))
            removed.push_back(std::move(taken));
    }
    // Recorded even when nothing was removed, with the current page's index.
    undo_->RecordRemoved(currentPage_, std::move(removed));
    ReflowPageText(*page);
    MarkModified();
}

void CTableView::MoveSelectedObjects(int dx, int dy)
{
    CTablePage* page = CurrentTablePage();
    std::vector<CBasicObj*> moving;
    // Objects that stand in the text (their parent is a run) move with it.
    for (CBasicObj* obj : selection_)
        if (!obj->GetParent())
            moving.push_back(obj);
    // The move is recorded before the objects move, with the current page as both source and
    // target.
    undo_->RecordMove(moving, dx, dy, currentPage_, currentPage_);
    bool moved = false;
    for (CBasicObj* obj : moving) {
        obj->Invalidate(*this, true);
        obj->MoveBy(*this, dx, dy);
        obj->Invalidate(*this, true);
        moved = true;
    }
    // An empty list, for example when every selected object stands in the text, changes nothing
    // and marks nothing.
    if (moved) {
        if (page)
            ReflowPageText(*page);
        MarkModified();
    }
}

void CTableView::AddPageAfter()
{
    session_.AddBlankPage();
    // The session chooses the new page's index; the view follows it.
    currentPage_ = session_.CurrentPageIndex();
    Arrange();
}

void CTableView::DeleteCurrentPage()
{
    // Edit and selection state refer to pages and are dropped before one goes away.
    editBox_ = nullptr;
    Select(nullptr);
    // The session deletes its current page, so it is told which one first.
    session_.SetCurrentPage(currentPage_);
    const int pages = workForm_->GetPageCount();
    // Reset here and set by PageRemoved if the session passes the removed page on.
    pageHandedOver_ = false;
    session_.DeletePage();
    // A page that went without reaching the undo manager (a host that does
    // not hand it over) leaves steps that may refer to it.
    if (workForm_->GetPageCount() != pages && !pageHandedOver_)
        undo_->Clear();
    // Clamped to the last page when the session's index lies past the end.
    currentPage_ = std::min(session_.CurrentPageIndex(), workForm_->GetPageCount() - 1);
    Arrange();
}

void CTableView::UserMenuItem(int index)
{
    // An index outside the list read by ShowContextMenu gives an empty caption.
    const QString caption = index >= 0 && index < userMenuItems_.size() ? userMenuItems_[index] : QString();
    Raise(15, index, caption);
}

void CTableView::Refresh()
{
    if (!workForm_)
        return;
    Arrange();
    Raise(-1);
}

void CTableView::ReloadSettings()
{
    settings_ = ViewSettings::FromProfile();
    // A new undo limit reaches the existing undo manager without losing its steps.
    undo_->SetLimit(settings_.maxUndoTimes);
}

DocumentFormulas& CTableView::Formulas()
{
    DocumentFormulas& formulas = session_.Formulas();
    // The iteration limit is set on every access, so a profile reload takes effect at the next
    // calculation.
    formulas.SetIterationLimit(settings_.maxIterriveCount);
    return formulas;
}

void CTableView::CellEntersEditing(CBasicObj& cell)
{
    // Non-cell objects are ignored.
    if (auto* c = dynamic_cast<CTableCell*>(&cell))
        Formulas().EditStarted(*c);
}

bool CTableView::CellLeftEditing(CBasicObj& cell)
{
    auto* c = dynamic_cast<CTableCell*>(&cell);
    if (!c)
        return false;
    // Formulas decide whether the edit is committed; only then is event 10 raised, while event 9
    // is raised for every named cell that leaves editing.
    const bool committed = Formulas().EditEnded(*this, *c);
    // A cell with a field name tells the host of its new value and that it
    // lost the editing focus.
    if (const GbkString name = c->GetName(); !name.empty()) {
        const QString text = c->GetText().ToQString();
        if (committed)
            Raise(10, 0, name.ToQString(), text);
        Raise(9, 0, name.ToQString(), text);
    }
    return committed;
}

void CTableView::CellClicked(CBasicObj& cell)
{
    // Raised for every cell, named or not; an unnamed cell sends its empty name.
    if (auto* c = dynamic_cast<CTableCell*>(&cell))
        Raise(12, 0, c->GetName().ToQString(), c->GetText().ToQString());
}

bool CTableView::RunCommand(int id)
{
    // The table's rules decide, the frame's for the frame's commands.
    if (!ViewCommandEnabled(*this, id))
        return false;
    FindViewCommand(id)->handler(*this, id);
    Raise(-1);
    return true;
}

void CTableView::Raise(int event, int value, const QString& text, const QString& text2)
{
    // Without a listener the event is dropped.
    if (events_)
        events_(event, value, text, text2);
}

// ------------------------------------------------------------------ mouse

Point CTableView::EventPoint(const QMouseEvent* event) const
{
    // Rounded to whole pixels; the position is in viewport coordinates, as all window points in
    // this view are.
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

void CTableView::mousePressEvent(QMouseEvent* event)
{
    if (!workForm_)
        return;
    // Both branches below test the button that changed; the flags still describe all buttons held.
    const Point p = EventPoint(event);
    const uint32_t flags = MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) {
        // Clicking gives the view keyboard focus, so typing follows a click.
        setFocus(Qt::MouseFocusReason);
        // The mouse state is remembered for the drag, the auto-scroll timer and the synthetic move
        // after undo.
        leftDown_ = true;
        lastMouse_ = p;
        lastModifiers_ = event->modifiers();
        ButtonDown(p, flags, event->modifiers() & Qt::AltModifier);
        Raise(0);
        Raise(-1);
    } else if (event->button() == Qt::RightButton && !leftDown_) {
        if (CDrawTool* tool = CDrawTool::Find(toolType_); tool && tool->InGesture()) {
            // A right click ends the figure being drawn.
            tool->OnRButtonDown(*this, flags, WindowToPage(p));
            event->accept();
            return;
        }
        // The page under the pointer becomes current before the point is converted, so the context
        // menu acts on that page.
        const int page = PageAt(p);
        if (page >= 0)
            SetCurrentPage(page);
        const Point at = WindowToPage(p);
        if (CDrawTool* tool = CDrawTool::Find(kSelectToolType))
            tool->OnRButtonDown(*this, flags, at);
        Raise(14);
        ShowContextMenu(p);
    }
    event->accept();
}

void CTableView::ButtonDown(Point p, uint32_t flags, bool altDown)
{
    const int index = PageAt(p);
    // A click in the desk gap keeps the current page, and hit testing is then skipped below.
    if (index >= 0)
        SetCurrentPage(index);
    CTablePage* page = CurrentTablePage();
    if (!page)
        return;
    (void)altDown;
    const Point at = WindowToPage(p);
    // The work form's header and footer take the clicks on themselves.
    if (toolType_ == kSelectToolType && index >= 0 && HeadFootButtonDown(*this, flags, at)) {
        UpdateCaret();
        return;
    }
    CBasicObj* hit = index >= 0 ? HitObject(at) : nullptr;
    // While the formula dialog is open a click on a cell names it there.
    if (hit && toolType_ == kSelectToolType && FormulaDialogTakesClick(*this, *hit, at))
        return;
    // With the select tool in text mode a click on empty page area places the text caret, and
    // Shift extends the selection.
    if (toolType_ == kSelectToolType && textTool_ && !hit) {
        ClickText(at, flags & kMkShift);
        return;
    }
    // An object being edited takes Shift-clicks inside itself (a table
    // extends its cell selection).
    if (hit && hit == SelectedObject() && hit->GetEditMode() != 0 && (flags & kMkShift) &&
        toolType_ == kSelectToolType) {
        hit->OnButtonDown(*this, flags, at);
        UpdateCaret();
        return;
    }
    // The text tool hands a click on an object to the selection tool.
    if (hit && editBox_ && editBox_->HasSelection()) {
        editBox_->ClearSelection();
        editBox_->Invalidate(*this, false);
    }
    // Everything else goes to the active tool, which selects, starts a move or starts drawing.
    if (CDrawTool* tool = CDrawTool::Find(toolType_))
        tool->OnLButtonDown(*this, flags, at);
    UpdateCaret();
}

CBasicObj* CTableView::HitObject(Point at) const
{
    CTablePage* page = CurrentTablePage();
    if (!page)
        return nullptr;
    // The Alt modifier of the last mouse event is passed to the page's hit test.
    CBasicObj* hit = page->ObjectAtPoint(*this, at, lastModifiers_ & Qt::AltModifier);
    // Headers and footers belong to the work form, not to a page: a click
    // on them is a click on the page's text area.
    if (hit && hit->GetPage() != page && hit->GetParent() == nullptr &&
        (hit == workForm_->GetHeader() || hit == workForm_->GetFooter()))
        hit = nullptr;
    return hit;
}

void CTableView::ClickText(Point at, bool extend)
{
    Select(nullptr);
    textTool_ = true;
    // A text click ends any rubber band.
    rubberBand_ = false;
    PlaceTextCaret(at, extend);
    UpdateCaret();
}

void CTableView::SetSelection(std::vector<CBasicObj*> objects)
{
    for (CBasicObj* old : selection_) {
        // Objects that stay selected keep their edit; only those dropped from the selection end
        // it.
        if (old->GetEditMode() != 0 && std::find(objects.begin(), objects.end(), old) == objects.end())
            old->EndEdit(*this);
        old->Invalidate(*this, true);
    }
    selection_ = std::move(objects);
    // An empty list leaves the text tool flag as it was.
    if (!selection_.empty())
        textTool_ = false;
    for (CBasicObj* obj : selection_)
        obj->Invalidate(*this, true);
    UpdateCaret();
}

void CTableView::SetToolType(int type)
{
    CDrawTool* tool = CDrawTool::Find(type);
    // Unknown or disabled tools leave the current tool in place.
    if (!tool || !tool->IsEnabled(*this))
        return;
    // Resets any gesture the previous tool had under way.
    CDrawTool::Reset();
    toolType_ = type;
    // Rubber banding is on only for the select tool.
    rubberBand_ = type == kSelectToolType;
    // Drawing tools remember their type for the drag they start.
    if (type != kSelectToolType)
        CDrawTool::Drag().pendingType = type;
    UseSelectionTool();
}

CTextObj* CTableView::BodyBoxAt(const CTablePage& page, Point at) const
{
    // Boxes are tried in column order; a point outside every box falls back to the first, so a
    // click on a margin still lands in the body text.
    CTextObj* first = nullptr;
    for (const auto& column : page.ColumnTexts()) {
        auto* box = dynamic_cast<CTextObj*>(column.get());
        if (!box)
            continue;
        if (!first)
            first = box;
        if (box->GetBounds().Normalized().Contains(at))
            return box;
    }
    return first;
}

void CTableView::PlaceTextCaret(Point at, bool extend)
{
    CTablePage* page = CurrentTablePage();
    // A selection drawn in a header or footer stays in it.
    CTextObj* box = extend && EditedHeadFoot(*this) ? editBox_ : page ? BodyBoxAt(*page, at) : nullptr;
    if (!box)
        return;
    if (editBox_ && editBox_ != box && editBox_->HasSelection()) {
        editBox_->ClearSelection();
        editBox_->Invalidate(*this, false);
    }
    // An empty box gets no caret position here but still becomes editBox_.
    if (box->RowCount() > 0) {
        const TextPosition pos = box->NormalizeCaret(box->PositionAt(at));
        // Extends from the existing anchor only within the same box; otherwise a new caret is set.
        if (extend && editBox_ == box && !box->Anchor().IsNone())
            box->SetSelection(box->Anchor(), pos);
        else
            box->SetCaret(pos);
        box->SyncTypingAttributes();
        box->Invalidate(*this, false);
    }
    editBox_ = box;
}

void CTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!workForm_)
        return;
    const Point p = EventPoint(event);
    lastMouse_ = p;
    lastModifiers_ = event->modifiers();
    CDrawTool* tool = CDrawTool::Find(toolType_);
    // A tool gesture takes every move unless the left button is held with the text tool, which is
    // a text selection.
    if (tool && tool->InGesture() && !(leftDown_ && textTool_)) {
        const bool outside = p.x < 0 || p.y < 0 || p.x >= ViewportWidth() || p.y >= ViewportHeight();
        // The auto-scroll timer starts when a held drag leaves the viewport and stops when the
        // pointer comes back.
        if (leftDown_ && outside && !autoScroll_.isActive())
            autoScroll_.start(kAutoScrollMs, this);
        else if (!outside)
            autoScroll_.stop();
        tool->OnMouseMove(*this, MouseFlags(event->buttons(), event->modifiers()), WindowToPage(p));
        return;
    }
    // Without a drag that began in this view, plain moves change nothing else.
    if (!(event->buttons() & Qt::LeftButton) || !leftDown_)
        return;
    const bool outside = p.x < 0 || p.y < 0 || p.x >= ViewportWidth() || p.y >= ViewportHeight();
    if (outside && !autoScroll_.isActive())
        autoScroll_.start(kAutoScrollMs, this);
    else if (!outside)
        autoScroll_.stop();
    const uint32_t flags = MouseFlags(event->buttons(), event->modifiers());
    if (textTool_ && editBox_) {
        // Selecting across pages: the page under the pointer becomes current.
        const int index = PageAt(p);
        if (index >= 0)
            SetCurrentPage(index);
        // The caret is moved only while the pointer is over the page of the box being selected in.
        if (editBox_->GetPage() == CurrentTablePage())
            PlaceTextCaret(WindowToPage(p), true);
        UpdateCaret();
    } else if (CBasicObj* obj = SelectedObject()) {
        obj->OnMouseMove(*this, flags, WindowToPage(p));
    }
}

void CTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!workForm_ || event->button() != Qt::LeftButton)
        return;
    // Cleared first so that the auto-scroll timer stops on its next tick if stop were missed.
    leftDown_ = false;
    autoScroll_.stop();
    const Point p = EventPoint(event);
    if (CDrawTool* tool = CDrawTool::Find(toolType_); tool && tool->InGesture()) {
        tool->OnLButtonUp(*this, MouseFlags(event->buttons(), event->modifiers()), WindowToPage(p));
    } else if (!textTool_)
        if (CBasicObj* obj = SelectedObject())
            obj->OnButtonUp(*this, MouseFlags(event->buttons(), event->modifiers()), WindowToPage(p));
    Raise(2);
    Raise(-1);
}

void CTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!workForm_ || event->button() != Qt::LeftButton)
        return;
    const DocProtection protection = Protection();
    // A read-only document ignores double clicks entirely.
    if (protection == DocProtection::ReadOnly)
        return;
    const Point p = EventPoint(event);
    // Every tool but the select tool takes the double click.
    if (CDrawTool* tool = CDrawTool::Find(toolType_); tool && toolType_ != kSelectToolType) {
        // The second click of a double-click ends a polyline.
        tool->OnLButtonDblClk(*this, MouseFlags(event->buttons(), event->modifiers()), WindowToPage(p));
        Raise(1);
        return;
    }
    CTablePage* page = CurrentTablePage();
    CBasicObj* hit = page ? page->ObjectAtPoint(*this, WindowToPage(p), false) : nullptr;
    // In a fill-form document only these three kinds of object take a double click; others do
    // nothing and raise nothing.
    if (hit && protection == DocProtection::FillForm && !IsKindOfName(*hit, "CTableFrame") &&
        !IsKindOfName(*hit, "CTextFrame") && !IsKindOfName(*hit, "CTableChart"))
        return;
    // Formula cells are offered the double click first; an object that is not one gets it itself.
    if (hit && FormulaCellDoubleClicked(*this, *hit, WindowToPage(p)))
        ;   // a formula cell: its dates evaluated again, or its formula edited
    else if (hit)
        hit->OnDoubleClick(*this, MouseFlags(event->buttons(), event->modifiers()), WindowToPage(p));
    else if (textTool_ && editBox_)
        PlaceTextCaret(WindowToPage(p), false);
    Raise(1);
}

UserMenu ReadUserMenu(const QString& name)
{
    UserMenu menu;
    QString path = name;
    RemoteFetcher fetcher;
    // An HTTP menu is fetched to a local file first; a failed fetch returns its error with
    // fetchFailed set, which ShowContextMenu shows as information rather than an error.
    if (RemoteFetcher::IsHttpPath(name)) {
        path = fetcher.FetchHttp(name);
        if (path.isEmpty()) {
            menu.error = fetcher.ErrorText();
            menu.fetchFailed = true;
            return menu;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        menu.error = QStringLiteral("打开菜单文件“%1”失败！").arg(name);
        return menu;
    }
    // Reads at most kUserMenuLimit items; lines beyond that are ignored.
    while (!file.atEnd() && menu.items.size() < kUserMenuLimit) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // Each line is read as GBK, trimmed, and kept only when not blank, so blank lines give no
        // items.
        const QString text = GbkString(line.toStdString()).ToQString().trimmed();
        if (!text.isEmpty())
            menu.items.push_back(text);
    }
    return menu;
}

std::vector<ContextMenuItem> CTableView::OwnContextMenu()
{
    std::vector<ContextMenuItem> items;
    // The edit commands that apply now, then what the one selected object
    // adds (a separator and its own commands).
    for (int id : {viewcmd::kCut, viewcmd::kCopy, viewcmd::kPaste, viewcmd::kDelete})
        if (ViewCommandEnabled(*this, id))
            items.push_back({id, GbkString::FromQString(ViewCommandMenuText(id)), false});
    if (CBasicObj* obj = SelectedObject())
        obj->AppendContextMenu(items);
    // Leading separators are dropped, for example when no edit command applies and the object
    // starts with a separator.
    while (!items.empty() && items.front().separator)
        items.erase(items.begin());
    return items;
}

void CTableView::ShowContextMenu(Point p)
{
    // Mode 1 shows the view's own menu; mode 2 the user menu file; any other mode shows none.
    if (contextMenuMode_ == 1 && chooseMenu_) {
        const std::vector<ContextMenuItem> items = OwnContextMenu();
        if (items.empty())
            return;
        QStringList texts;
        for (const ContextMenuItem& item : items)
            texts << (item.separator ? QString() : item.text.ToQString());
        // The chosen index is checked against the list and rejected if it names a separator.
        if (const std::optional<int> chosen = chooseMenu_(texts, QPoint(p.x, p.y));
            chosen && *chosen >= 0 && *chosen < int(items.size()) && !items[*chosen].separator)
            RunCommand(items[*chosen].command);
        return;
    }
    if (contextMenuMode_ != 2 || !chooseMenu_)
        return;
    UserMenu menu = ReadUserMenu(userMenuFile_);
    // Stored before the error test so UserMenuItem reads the latest file's items, or none after a
    // failure.
    userMenuItems_ = menu.items;
    if (!menu.error.isEmpty()) {
        ShowMessage(menu.error, ComponentCaption(), menu.fetchFailed ? PromptIcon::Information : PromptIcon::Error);
        return;
    }
    if (userMenuItems_.isEmpty())
        return;
    if (const std::optional<int> chosen = chooseMenu_(userMenuItems_, QPoint(p.x, p.y)))
        RunCommand(viewcmd::kFirstUserMenuItem + *chosen);
}

// ------------------------------------------------------------------ keys

bool CTableView::focusNextPrevChild(bool) { return false; }

bool CTableView::KeyCommand(const QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int key = event->key();
    int command = 0;
    // Ctrl+Shift+Home and End extend the selection to the text's ends; this test comes before the
    // plain Ctrl table.
    if (ctrl && shift && (key == Qt::Key_End || key == Qt::Key_Home)) {
        command = key == Qt::Key_End ? viewcmd::kTextEndExtend : viewcmd::kTextStartExtend;
    } else if (ctrl) {
        switch (key) {
        case Qt::Key_End: command = viewcmd::kTextEnd; break;
        case Qt::Key_Home: command = viewcmd::kTextStart; break;
        case Qt::Key_A: command = viewcmd::kSelectAll; break;
        case Qt::Key_C: command = viewcmd::kCopy; break;
        case Qt::Key_V: command = viewcmd::kPaste; break;
        case Qt::Key_X: command = viewcmd::kCut; break;
        case Qt::Key_Y: command = viewcmd::kRedo; break;
        case Qt::Key_Z: command = viewcmd::kUndo; break;
        default: break;
        }
    } else if (shift) {
        switch (key) {
        case Qt::Key_End: command = viewcmd::kRowEndExtend; break;
        case Qt::Key_Home: command = viewcmd::kRowStartExtend; break;
        case Qt::Key_Left: command = viewcmd::kCaretLeftExtend; break;
        case Qt::Key_Up: command = viewcmd::kCaretUpExtend; break;
        case Qt::Key_Right: command = viewcmd::kCaretRightExtend; break;
        case Qt::Key_Down: command = viewcmd::kCaretDownExtend; break;
        default: break;
        }
    }
    if (command == 0)
        return false;
    // A mapped key counts as handled even when the command is disabled.
    RunCommand(command);
    return true;
}

bool CTableView::InputAllowed() const
{
    switch (Protection()) {
    case DocProtection::None: return true;
    case DocProtection::ReadOnly: return false;
    // Fill-form documents allow input only into the object being edited.
    case DocProtection::FillForm: {
        // Only editing inside the selected object (a fill-in field).
        const CBasicObj* obj = SelectedObject();
        return obj && obj->GetEditMode() != 0;
    }
    }
    return false;
}

void CTableView::keyPressEvent(QKeyEvent* event)
{
    // Accepted at once, so no key reaches the parent widget, even when nothing happens.
    event->accept();
    if (!workForm_)
        return;
    const int key = event->key();
    // The host hears of every key before any command or protection test.
    Raise(13, int(VirtualKey(key)));
    if (KeyCommand(event))
        return;
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // Paging ends a drag selection in the box before the view scrolls.
        if (editBox_)
            editBox_->selecting = false;
        ScrollPages(key == Qt::Key_PageUp ? -1 : 1);
        return;
    }
    // Escape is let through in a fill-form document so that an edit can be left.
    if (!InputAllowed() && !(Protection() == DocProtection::FillForm && key == Qt::Key_Escape))
        return;
    const QString text = event->text();
    // A character is text whose first unit is not a control character, typed without Control; it
    // is inserted only through TypeText at the end.
    const bool isCharacter = !text.isEmpty() && text.at(0).unicode() >= 32 && !(event->modifiers() & Qt::ControlModifier);
    // Non-character keys go to the text, then to the edited object, else they act on the selected
    // objects: Delete and Backspace delete, Escape deselects, arrows move by the profile's step.
    if (textTool_) {
        if (!isCharacter)
            TextToolKey(key);
    } else if (CBasicObj* obj = SelectedObject(); obj && obj->GetEditMode() != 0 && key != Qt::Key_Escape) {
        if (!isCharacter)
            obj->OnKey(*this, VirtualKey(key), 1, 0);
    } else {
        const int step = settings_.moveStep;
        switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            RunCommand(viewcmd::kDelete);
            Raise(-1);
            break;
        case Qt::Key_Escape: CancelSelection(); break;
        case Qt::Key_Left: MoveSelectedObjects(-step, 0); break;
        case Qt::Key_Right: MoveSelectedObjects(step, 0); break;
        case Qt::Key_Up: MoveSelectedObjects(0, -step); break;
        case Qt::Key_Down: MoveSelectedObjects(0, step); break;
        default: break;
        }
    }
    if (isCharacter)
        TypeText(GbkString::FromQString(text));
    UpdateCaret();
}

void CTableView::TextToolKey(int key)
{
    CTextObj* box = TypingTarget();
    // Page count before the edit; Arrange runs only if the edit added or removed pages.
    const int pages = workForm_ ? workForm_->GetPageCount() : 0;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!box)
            return;
        {
            // The range the key will take is captured before the box changes, so the undo step can
            // restore exactly those bytes.
            const auto [from, to] = EditedRange(*box, key == Qt::Key_Backspace ? -1 : 1, 0);
            auto step = undo_->CaptureBodyEdit(*box, from, to);
            if (key == Qt::Key_Backspace)
                box->DeleteBackward(*this);
            else
                box->DeleteForward(*this);
            undo_->RecordBodyEdit(std::move(step));
        }
        Raise(-1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter first replaces any selection, then splits the paragraph; the chain watch moves the
        // caret on if the new paragraph pushes it into the next box.
        if ((box = TypingTarget())) {
            const auto [from, to] = EditedRange(*box, 0, 0);
            auto step = undo_->CaptureBodyEdit(*box, from, to);
            const ChainEdit edit = BeginChainEdit(*box);
            box->InsertParagraph(*this);
            EndChainEdit(edit);
            undo_->RecordBodyEdit(std::move(step));
        }
        break;
    // Tab is typed as four spaces through TypeText, which records its own undo step.
    case Qt::Key_Tab: TypeText(GbkString("    ")); return;
    // Negative commands are MoveCaret's codes for plain arrow and Home/End moves.
    case Qt::Key_Left: MoveCaret(-1); return;
    case Qt::Key_Right: MoveCaret(-2); return;
    case Qt::Key_Up: MoveCaret(-3); return;
    case Qt::Key_Down: MoveCaret(-4); return;
    case Qt::Key_Home: MoveCaret(-5); return;
    case Qt::Key_End: MoveCaret(-6); return;
    default: return;
    }
    if (workForm_ && workForm_->GetPageCount() != pages)
        Arrange();
    UpdateCaret();
}

CTextObj* CTableView::TypingTarget()
{
    if (!editBox_) {
        CTablePage* page = CurrentTablePage();
        // Falls back to the first body box of the current page, since the point {0, 0} lies in no
        // box's bounds unless one starts at the corner.
        editBox_ = page ? BodyBoxAt(*page, {0, 0}) : nullptr;
        // A box read from a file has no caret yet: typing starts at its
        // beginning.
        if (editBox_ && editBox_->Caret().IsNone()) {
            // The start of the text, normalised by the box.
            editBox_->SetCaret(editBox_->NormalizeCaret({0, 0, 0}));
            editBox_->SyncTypingAttributes();
        }
    }
    return editBox_;
}

void CTableView::TypeText(const GbkString& typed)
{
    // Read-only documents take no text at all.
    if (!workForm_ || Protection() == DocProtection::ReadOnly)
        return;
    CBasicObj* selected = SelectedObject();
    const bool editing = selected && selected->GetEditMode() != 0;
    // In a fill-form document only the object being edited takes text.
    if (Protection() == DocProtection::FillForm && !editing)
        return;
    const GbkString text = WithoutControls(typed);
    // Text made only of control characters changes nothing and raises no event.
    if (text.empty())
        return;
    const int pages = workForm_->GetPageCount();
    // With the text tool, or nothing selected, typing goes to the body text and switches to the
    // text tool.
    if (textTool_ || selection_.empty()) {
        textTool_ = true;
        CTextObj* box = TypingTarget();
        if (!box)
            return;
        const auto [from, to] =
            EditedRange(*box, 0, box->IsOvertype() ? int64_t(2 * GbkCharCount(text.bytes())) : 0);
        auto step = undo_->CaptureBodyEdit(*box, from, to);
        const ChainEdit edit = BeginChainEdit(*box);
        box->InsertTyped(*this, text, box->IsOvertype());
        EndChainEdit(edit);
        undo_->RecordBodyEdit(std::move(step));
    } else if (selection_.size() == 1) {
        selected->InsertText(*this, text);
    }
    if (workForm_->GetPageCount() != pages)
        Arrange();
    UpdateCaret();
    Raise(-1);
}

CTableView::ChainEdit CTableView::BeginChainEdit(const CTextObj& box) const
{
    // Only an edit near the end of a box can push the caret's row on to the
    // next box of the body text; elsewhere nothing is measured.
    ChainEdit edit;
    // The lower of caret and anchor rows decides whether the edit is near the box's end.
    const int lastRow = std::max(box.Caret().row, box.Anchor().row);
    // With 20 rows, a last row of 15 lies below 16 and is not watched; a row of 16 or more is.
    if (!box.IsChained() || (box.RowCount() > 0 && lastRow < box.RowCount() - 4))
        return edit;
    edit.watching = true;
    if (box.RowCount() > 0 && !box.Caret().IsNone()) {
        // Start of the edit and the bytes a selection would remove, both absolute offsets in this
        // box.
        const int64_t a = box.ToAbsolute(box.Anchor()), c = box.ToAbsolute(box.Caret());
        edit.start = std::min(a, c);
        edit.erased = box.HasSelection() ? std::abs(a - c) : 0;
    }
    // Total text length from this box to the end of the chain, compared after the edit.
    for (const CTextObj* b = &box; b; b = b->NextInChain(false))
        edit.chainLength += b->TextLength();
    return edit;
}

void CTableView::EndChainEdit(const ChainEdit& edit)
{
    CTextObj* box = editBox_;
    // A selection left by the edit, or no box, means the caret is not followed.
    if (!edit.watching || !box || box->HasSelection())
        return;
    int64_t after = 0;
    for (const CTextObj* b = box; b; b = b->NextInChain(false))
        after += b->TextLength();
    // Where the caret belongs in the text from this box on; when that lies
    // beyond this box the typed text flowed into the next one, and the caret
    // goes with it.
    int64_t expected = edit.start + (after - edit.chainLength) + edit.erased;
    // An expected offset of 104 in a box of 102 bytes lands at 2 in the next box; the walk stops
    // if a next box is missing or empty, leaving the caret as the box set it.
    while (expected > box->TextLength()) {
        CTextObj* next = box->NextInChain(false);
        if (!next || next->RowCount() == 0)
            return;
        expected -= box->TextLength();
        box = next;
    }
    // A caret still in its own box needs nothing from here.
    if (box == editBox_)
        return;
    box->SetCaret(box->FromAbsolute(expected));
    box->SyncTypingAttributes();
    editBox_ = box;
    // The caret's new page becomes current so the caret shows there.
    const int index = workForm_->IndexOfPage(box->GetPage());
    if (index >= 0)
        SetCurrentPage(index);
}

// ------------------------------------------------------------------ caret

void CTableView::MoveCaret(int command)
{
    // With the selection tool only an existing editBox_ is moved; TypingTarget would otherwise
    // pick a box.
    CTextObj* box = textTool_ ? TypingTarget() : editBox_;
    if (!box || box->RowCount() == 0)
        return;
    bool extend = true;
    int move = command;
    // Non-extending commands are mapped to the extending move of the same direction with extend
    // cleared, so one switch below computes every target.
    switch (command) {
    case viewcmd::kTextStart: extend = false; move = viewcmd::kTextStartExtend; break;
    case viewcmd::kTextEnd: extend = false; move = viewcmd::kTextEndExtend; break;
    case -1: extend = false; move = viewcmd::kCaretLeftExtend; break;
    case -2: extend = false; move = viewcmd::kCaretRightExtend; break;
    case -3: extend = false; move = viewcmd::kCaretUpExtend; break;
    case -4: extend = false; move = viewcmd::kCaretDownExtend; break;
    case -5: extend = false; move = viewcmd::kRowStartExtend; break;
    case -6: extend = false; move = viewcmd::kRowEndExtend; break;
    default: break;
    }
    // A box without a caret is treated as having it at its start.
    const TextPosition caret = box->NormalizeCaret(box->Caret().IsNone() ? TextPosition{0, 0, 0} : box->Caret());
    TextPosition to = caret;
    switch (move) {
    case viewcmd::kCaretLeftExtend: to = box->CaretLeftOf(caret); break;
    case viewcmd::kCaretRightExtend: to = box->CaretRightOf(caret); break;
    case viewcmd::kCaretUpExtend:
    case viewcmd::kCaretDownExtend: {
        // Moving past the first or last row leaves the target at the caret.
        const int row = caret.row + (move == viewcmd::kCaretUpExtend ? -1 : 1);
        if (row < 0 || row >= box->RowCount())
            break;
        const CTextRow* now = box->Row(caret.row);
        const CSentence* run = now->Run(caret.run);
        // The caret's x in the box: the row's left plus the run's left plus the offset's x inside
        // the run.
        const int x = now->GetLeft() + (run ? run->GetLeft() + run->XOfOffset(std::size_t(caret.offset)) : 0);
        const CTextRow* target = box->Row(row);
        // The same x on the target row, turned into a position by hit testing inside the box.
        to = box->NormalizeCaret(box->PositionAt({box->GetLeft() + x, box->GetTop() + target->GetTop()}));
        break;
    }
    case viewcmd::kRowStartExtend: to = box->NormalizeCaret({caret.row, 0, 0}); break;
    case viewcmd::kRowEndExtend: {
        const CTextRow* row = box->Row(caret.row);
        const int last = row->RunCount() - 1;
        // The end of the last run of the row; a row without runs keeps the caret.
        to = last < 0 ? caret : TextPosition{caret.row, last, int32_t(row->Run(last)->GetLength())};
        break;
    }
    case viewcmd::kTextStartExtend: to = box->NormalizeCaret({0, 0, 0}); break;
    case viewcmd::kTextEndExtend: to = box->EndPosition(); break;
    default: return;
    }
    if (extend) {
        // A new selection starts at the current caret; an existing one keeps its anchor.
        const TextPosition anchor = box->HasSelection() ? box->Anchor() : caret;
        box->SetSelection(anchor, to);
    } else {
        box->SetCaret(to);
    }
    box->SyncTypingAttributes();
    box->Invalidate(*this, false);
    UpdateCaret();
    // Keep the caret in the window.
    if (caret_) {
        // Scrolls so the caret sits 10 pixels inside the top or bottom edge; horizontal position
        // is not followed.
        if (caret_->top() < 0)
            ScrollTo(scrollY_ + caret_->top() - 10);
        else if (caret_->bottom() >= ViewportHeight())
            ScrollTo(scrollY_ + caret_->bottom() - ViewportHeight() + 10);
    }
}

void CTableView::UpdateCaret()
{
    std::optional<QRect> now;
    CTextObj* box = editBox_;
    CTablePage* page = box ? box->GetPage() : nullptr;
    int index = page && workForm_ ? workForm_->IndexOfPage(page) : -1;
    // Body text shows a caret only with the text tool; a header or footer being edited, or an
    // object's text, can supply one otherwise.
    bool typing = box && textTool_;
    std::optional<Point> origin;
    // A header or footer being edited shows its caret on the current page.
    if (CTextObj* frame = EditedHeadFoot(*this)) {
        box = frame;
        index = currentPage_;
        typing = true;
    } else if (!typing) {
        // A text frame or a table cell being edited inside the selected object.
        if (const std::optional<EditedText> edited = EditedObjectText(SelectedObject())) {
            box = edited->box;
            origin = edited->origin;
            index = currentPage_;
            typing = true;
        }
    }
    // No caret is shown while the box has a selection, or when the box's page is not in this work
    // form.
    if (typing && index >= 0 && !box->HasSelection()) {
        const Rect on = PageWindowRect(index);
        const Rect box0 = box->GetBounds().Normalized();
        // For an object's text the box bounds are moved to the origin EditedObjectText computed.
        const Rect bounds = origin ? box0.Offset(origin->x - box0.left, origin->y - box0.top) : box0;
        Point at;
        int height = 0;
        if (const auto place = box->CaretPlacement()) {
            at = {bounds.left + place->point.x, bounds.top + place->point.y};
            height = place->height;
        } else if (box->RowCount() == 0) {
            // An empty box: the caret stands where its first row will begin,
            // as high as a character of the typing attributes.
            const TextBoxAttributes& a = box->BoxAttributes();
            at = {bounds.left + a.leftMargin, bounds.top + a.topMargin};
            // At least 10 units high, so an empty box with a tiny font still shows a caret.
            height = std::max(10, box->TypingAttributes().FontHeight() / 10);
        }
        if (height > 0) {
            const Point d = DocToDevice(at);
            // Two pixels wide, and at least one high, on the page's window rectangle.
            now = QRect(on.left + d.x, on.top + d.y, 2, std::max(1, DocToDevice(height)));
        }
    }
    // Only a moved, shown or hidden caret repaints, and the input method is told where the cursor
    // is.
    if (now != caret_) {
        if (caret_)
            viewport()->update(caret_->adjusted(-1, -1, 400, 1));
        caret_ = now;
        if (caret_)
            viewport()->update(caret_->adjusted(-1, -1, 400, 1));
        updateMicroFocus();
    }
}

void CTableView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret may have been hidden while unfocused, so it is placed again and repainted.
    UpdateCaret();
    if (caret_)
        viewport()->update(*caret_);
}

void CTableView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (caret_)
        viewport()->update(*caret_);
}

// ------------------------------------------------------------------ input method

void CTableView::inputMethodEvent(QInputMethodEvent* event)
{
    const QString before = preedit_;
    // The preedit text is shown at the caret by paintEvent; the committed string is typed.
    preedit_ = event->preeditString();
    // The whole result goes in, however long: a long phrase from the input
    // method is what the user chose.
    if (!event->commitString().isEmpty())
        TypeText(GbkString::FromQString(event->commitString()));
    if (caret_ && (before != preedit_))
        viewport()->update(caret_->adjusted(-1, -1, 4000, 1));
    event->accept();
}

QVariant CTableView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    // Input methods are active only while a work form is shown.
    case Qt::ImEnabled: return workForm_ != nullptr;
    case Qt::ImCursorRectangle:
        // The caret rectangle is in viewport coordinates and is moved into the widget's, where
        // input-method queries are answered.
        return caret_ ? caret_->translated(viewport()->pos()) : QRect();
    case Qt::ImHints: return int(Qt::ImhNone);
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace lanmo
