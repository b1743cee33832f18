// GetObjectKind: the class of the one object selected in the shown page view.
#include "component/interface/tamsel.h"
#include "component/draw/frame_image.h"
#include "component/draw/rectangle.h"
#include "component/draw/text_frame.h"
#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/table/table_frame.h"
#include "component/view/co_frame.h"
#include "component/view/document_session.h"
#include "platform/profile.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// The control lives inside the inner block so it is destroyed before the old profile path is
// restored.
TEST(TamselObjectKindTest, TheSelectedObjectsClassGivesItsKind)
{
    QTemporaryDir dir;
    const std::string oldProfile = Profile::Instance().Path();
    Profile::Instance().SetPath(dir.filePath(QStringLiteral("lanmo.ini")).toStdString());
    {
        Tamsel control;
        control.resize(900, 650);
        control.show();
        QApplication::processEvents();
        IObject objects(control.GetInterface());
        CTablePage& page = *control.Session().Data().GetWorkForm(0)->GetPage(0);

        auto text = std::make_unique<CTextFrame>();
        text->SetBounds(100, 100, 500, 300);
        auto picture = std::make_unique<CFrameImage>();
        picture->SetBounds(600, 100, 900, 300);
        auto rect = std::make_unique<CRectangle>();
        rect->SetBounds(100, 400, 500, 600);
        struct Case {
            const char* what;
            CBasicObj* obj;
            int kind;
        };
        // The objects are appended in the Case initialisers, so the page gets them in this order;
        // a rectangle reads 0, the same kind as no selection.
        const Case cases[] = {
            {"nothing", nullptr, 0},
            {"text frame", page.AppendObject(std::move(text)), 1},
            {"table", page.AppendObject(CTableFrame::MakeGrid(2, 2, 300, 100, 100, 800)), 2},
            {"picture", page.AppendObject(std::move(picture)), 3},
            {"rectangle", page.AppendObject(std::move(rect)), 0},
        };
        for (const Case& c : cases) {
            // Select(nullptr) clears the selection for the first case.
            control.Select(c.obj);
            EXPECT_EQ(objects.GetObjectKind(), c.kind) << c.what;
        }
        // Two objects selected: no one current object.
        control.Frame().ActiveView()->SetSelection({cases[1].obj, cases[2].obj});
        EXPECT_EQ(objects.GetObjectKind(), 0);
    }
    Profile::Instance().SetPath(oldProfile);
}

} // namespace
} // namespace lanmo
