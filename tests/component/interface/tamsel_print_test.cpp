// The control's print property (13) reaching the page view: whether a print
// job first shows "打印参数设置", through the control's Print operation and
// through the view's own print command.
#include "component/interface/tamsel.h"
#include "component/view/co_frame.h"
#include "component/view/table_view.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "tests/component/view/print_test_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// One control runs six print jobs in a row; each checks whether the settings dialog appeared and
// whether a PDF was written.
TEST(TamselPrintTest, OwnPrintDialogPropertyDecidesWhetherTheSettingsDialogShows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string oldProfile = Profile::Instance().Path();
    Profile::Instance().SetPath(dir.filePath(QStringLiteral("lanmo.ini")).toStdString());
    ScriptedPromptService prompts;
    {
        Tamsel control;
        control.resize(900, 650);
        control.show();
        QApplication::processEvents();
        // "打印参数设置" is answered with Cancel: shown, it ends the job
        // without printing; not shown, the job prints as set.
        test::ScriptedPrintCommandDialogs dialogs;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        // Sends the print command straight to the shown view, without going through the control's
        // Print.
        const auto viewPrints = [&control] { control.Frame().ActiveView()->Command(kPrintCommandId); };
        struct Case {
            const char* how;
            std::function<void()> print;
            bool shown;
        };
        // Cases share the property in order: it starts off; Print() leaves it off; Print(true)
        // turns it on, and case 4 shows it stays on; cases 5 and 6 set it by index.
        const Case cases[] = {
            {"the property as it starts, the view's command", viewPrints, false},
            {"Print()", [&control] { static_cast<ComponentInterface&>(control).Print(); }, false},
            {"Print(true)", [&control] { control.Print(true); }, true},
            {"Print(true) left the property on: the view's command", viewPrints, true},
            {"property 13 off, the view's command",
             [&] {
                 // ASSERT inside the lambda returns only from the lambda; the failure is still
                 // recorded.
                 ASSERT_TRUE(control.SetPropertyAt(Tamsel::kOwnPrintDialog, false));
                 viewPrints();
             },
             false},
            {"property 13 on, the view's command",
             [&] {
                 ASSERT_TRUE(control.SetPropertyAt(Tamsel::kOwnPrintDialog, true));
                 viewPrints();
             },
             true},
        };
        for (const Case& c : cases) {
            QFile::remove(pdf);
            dialogs.settingsShown = 0;
            {
                // The printer exists only for this job; the checks run after it is gone.
                test::PdfFilePrinter printer(pdf);
                c.print();
            }
            EXPECT_EQ(dialogs.settingsShown, c.shown ? 1 : 0) << c.how;
            // A PDF exists exactly when the settings dialog did not show, since Cancel there ends
            // the job.
            EXPECT_EQ(QFile::exists(pdf), !c.shown) << c.how;
            // Whether the job printed or was cancelled, the view must not be left with painting
            // suspended.
            EXPECT_FALSE(control.Frame().ActiveView()->PaintingSuspended()) << c.how;
        }
    }
    Profile::Instance().SetPath(oldProfile);
}

} // namespace
} // namespace lanmo
