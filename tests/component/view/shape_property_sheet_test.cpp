/*
 * Tests that the shape property sheet shows an object's values in its widgets and that edited
 * values are written back. Data goes from an object through MakeShapeSheetData into a
 * ShapePropertySheet, is changed through the sheet's widget accessors, is read back with Data(),
 * and is applied with ApplyShapeSheetData and a view. ShowProperties uses a runner installed with
 * SetShapeSheetRunner; the protection test installs one and resets it to nullptr at the end.
 * SheetView provides a fixed 100 %, 96 dpi scale and counts the modification and undo calls made
 * on it.
 */
#include "component/view/shape_property_sheet.h"

#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/rectangle.h"
#include "component/draw/register_draw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace lanmo {
namespace {

// 100 %, 96 dpi, counting what the sheet marks modified and records for
// undo, under the protection a test sets.
class SheetView : public FixedScaleView {
public:
    SheetView() : FixedScaleView(100, 96) {}
    DocProtection Protection() const override { return protection; }
    void MarkModified() override { ++modified; }
    void RecordUndo(CBasicObj&) override { ++undoSteps; }
    // The value Protection() returns; a test sets ReadOnly to check that the sheet is not opened.
    DocProtection protection = DocProtection::None;
    int modified = 0;
    int undoSteps = 0;
};

QStringList TabTexts(const ShapePropertySheet& s)
{
    QStringList t;
    for (int i = 0; i < s.tabs()->count(); ++i)
        t << s.tabs()->tabText(i);
    return t;
}

TEST(ShapePropertySheetTest, RectangleValuesFlowBackIntoTheObject)
{
    RegisterDrawClasses();
    SheetView view;
    CRectangle r;
    r.SetBounds(100, 200, 400, 600);
    r.SetObjectName(Gbk("框"));
    ShapePropertySheet sheet(MakeShapeSheetData(r));
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("矩形属性"));
    EXPECT_EQ(TabTexts(sheet), (QStringList{"位置尺寸", "外观", "其它"}));
    // Bounds appear in the sheet divided by ten: a left of 100 shows as 10.0, and a height of 600
    // - 200 = 400 shows as 40.0.
    EXPECT_DOUBLE_EQ(sheet.left()->value(), 10.0);
    EXPECT_DOUBLE_EQ(sheet.heightBox()->value(), 40.0);
    EXPECT_EQ(sheet.name()->text(), QStringLiteral("框"));
    EXPECT_FALSE(sheet.keepAspect()->isEnabled());
    EXPECT_FALSE(sheet.fill()->isChecked());

    // Unchanged, the sheet gives back what it was given.
    const ShapeSheetData same = sheet.Data();
    EXPECT_EQ(same.left, 10.0);
    EXPECT_EQ(same.name, Gbk("框"));

    sheet.left()->setValue(12.5);
    sheet.widthBox()->setValue(5.0);
    sheet.name()->setText(QStringLiteral("新框"));
    // Selects the pen style by its item data rather than by its position in the list.
    sheet.penStyle()->setCurrentIndex(sheet.penStyle()->findData(101));
    sheet.fill()->setChecked(true);
    ShapePropertySheet::SetButtonColor(sheet.fillColor(), 0x00FF00);
    sheet.hatchStyle()->setCurrentIndex(sheet.hatchStyle()->findData(kHatchCross));
    sheet.noPrint()->setChecked(true);
    ApplyShapeSheetData(r, view, sheet.Data());
    // A left of 12.5 becomes 125 and a width of 5.0 becomes 50, so right = 125 + 50 = 175; top and
    // bottom are unchanged.
    EXPECT_EQ(r.GetBounds(), (Rect{125, 200, 175, 600}));
    EXPECT_EQ(r.GetObjectName(), Gbk("新框"));
    EXPECT_EQ(r.GetPenStyle(), 101);
    EXPECT_EQ(r.GetPenWidth(), 8) << "a new style brings its width";
    EXPECT_EQ(r.GetTransparent(), 0);
    EXPECT_EQ(r.GetFillColor(), 0x00FF00u);
    EXPECT_EQ(r.GetHatchStyle(), kHatchCross);
    EXPECT_EQ(r.GetNoPrint(), 1);
    EXPECT_EQ(r.GetProtect(), 0);
}

TEST(ShapePropertySheetTest, LinesCirclesAndMarkers)
{
    RegisterDrawClasses();
    SheetView view;
    CArrowLine a;
    a.SetRectRaw(0, 0, 100, 50);
    a.SetMarkers(kMarkerCircle, kMarkerSquare);
    ShapePropertySheet ls(MakeShapeSheetData(a));
    EXPECT_EQ(ls.windowTitle(), QStringLiteral("直线属性"));
    EXPECT_EQ(ls.startMarker()->currentIndex(), 5);
    EXPECT_EQ(ls.endMarker()->currentIndex(), 4);
    // A line's sheet has no fill checkbox, so fill() returns nullptr.
    EXPECT_EQ(ls.fill(), nullptr);
    ls.x2()->setValue(30.0);
    ls.startMarker()->setCurrentIndex(1);
    ls.penWidth()->setValue(12);
    ApplyShapeSheetData(a, view, ls.Data());
    // An x2 of 30.0 becomes 300; y stays at 50.
    EXPECT_EQ(a.End(), (Point{300, 50}));
    EXPECT_EQ(a.GetStartMarker(), kMarkerArrowWide);
    EXPECT_EQ(a.GetEndMarker(), kMarkerSquare);
    EXPECT_EQ(a.GetPenWidth(), 12);

    CCircle c;
    c.SetCircle({100, 100}, 50);
    ShapePropertySheet cs(MakeShapeSheetData(c));
    EXPECT_EQ(cs.windowTitle(), QStringLiteral("对象属性"));
    cs.radius()->setValue(2.0);
    cs.arcKind()->setCurrentIndex(2);
    cs.endAngle()->setValue(180);
    ApplyShapeSheetData(c, view, cs.Data());
    // A radius of 2.0 in the sheet becomes 20, and arc-kind index 2 maps to kChord.
    EXPECT_EQ(c.Radius(), 20);
    EXPECT_EQ(c.GetArcKind(), CCircle::kChord);
    EXPECT_EQ(c.EndAngle(), 180);
}

TEST(ShapePropertySheetTest, ShowPropertiesRecordsUndoAndRespectsProtection)
{
    RegisterDrawClasses();
    SheetView view;
    CRectangle r;
    r.SetBounds(0, 0, 10, 10);
    int shown = 0;
    // The runner opens a sheet on the data, ticks protect, and writes the result back, standing in
    // for a user who accepts the dialog.
    SetShapeSheetRunner([&shown](ShapeSheetData& d) {
        ++shown;
        ShapePropertySheet sheet(d);
        sheet.protect()->setChecked(true);
        d = sheet.Data();
        return true;
    });
    view.protection = DocProtection::ReadOnly;
    r.ShowProperties(view);
    // Under ReadOnly the runner is never called and the object keeps its protect flag at 0.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(r.GetProtect(), 0);
    view.protection = DocProtection::None;
    r.ShowProperties(view);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(view.undoSteps, 1);
    EXPECT_EQ(r.GetProtect(), 1);
    // The runner captures the local count by reference, so it is removed before the count goes out
    // of scope.
    SetShapeSheetRunner(nullptr);
}

} // namespace
} // namespace lanmo
