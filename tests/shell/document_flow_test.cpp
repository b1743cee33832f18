// The file commands on the real component, from the menu item down to the
// bytes on disk.
#include "component/interface/tamsel.h"
#include "component/view/document_session.h"
#include "shell/common_file_dialog.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>

namespace lanmo::test {
namespace {

// The component's own dialogs: on the shell's road none of them may appear
// (the shell asks for names with its own file dialog), so each one is
// counted and cancelled.
class CountedComponentDialogs : public DocumentDialogs {
public:
    int shown = 0;
    std::optional<QString> GetOpenPath(const QString&) override { return Cancelled(); }
    std::optional<QString> GetSavePath(const QString&, const QString&) override { return Cancelled(); }
    DialogResult RunSetPassword(SetPasswordData&) override { return ++shown, DialogResult::Cancel; }
    DialogResult RunProtect(ProtectData&) override { return ++shown, DialogResult::Cancel; }
    DialogResult RunDocInfo(DocInfoData&) override { return ++shown, DialogResult::Cancel; }

private:
    std::optional<QString> Cancelled()
    {
        ++shown;
        return std::nullopt;
    }
};

class DocumentFlowTest : public ShellFixture {
protected:
    bool StartWithTheComponent()
    {
        auto control = std::make_unique<Tamsel>();
        control->Session().SetDialogs(&componentDialogs);
        tamsel = control.get();
        return StartWith(std::move(control));
    }

    // Scripts the shell's file dialog: answers in order, records the modes.
    void ScriptFileDialog(std::deque<std::optional<QString>> answers)
    {
        window->FileDialog().setChooser([this, answers](const CommonFileDialog& d) mutable {
            dialogModes << (d.mode() == CommonFileDialog::Mode::Open ? QStringLiteral("open") : QStringLiteral("save"));
            std::optional<QString> answer;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            return answer;
        });
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    CountedComponentDialogs componentDialogs;
    Tamsel* tamsel = nullptr;
    QStringList dialogModes;
};

// Open my.xml, press Ctrl+S: the editor asks for a name, writes the native
// file there and leaves my.xml as it was; the next Ctrl+S goes to the new file.
TEST_F(DocumentFlowTest, SaveAfterOpeningAnImportedFileAsksForANameAndKeepsTheSource)
{
    const QString source = Folder() + QStringLiteral("my.xml");
    const QByteArray xml = QByteArray(Gbk("<Document><WorkFormArray><WorkForm><WorkFormName>表</WorkFormName>"
                                          "</WorkForm></WorkFormArray></Document>").bytes().c_str());
    Write(source, xml);
    const QString target = Folder() + QStringLiteral("mine.kwd");
    ASSERT_TRUE(StartWithTheComponent());
    WaitForScan();
    ScriptFileDialog({source, target});

    window->MenuItem(QStringLiteral("打开(&O)..."))->trigger();
    ASSERT_TRUE(tamsel->IsModified());
    EXPECT_EQ(window->windowTitle(), source);
    EXPECT_TRUE(window->DocumentPath().isEmpty());

    QAction* save = window->MenuItem(QStringLiteral("保存(&S)"));
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    save->trigger();
    EXPECT_EQ(dialogModes, (QStringList{QStringLiteral("open"), QStringLiteral("save")}));
    EXPECT_EQ(Bytes(source), xml);
    EXPECT_FALSE(tamsel->IsModified());
    EXPECT_EQ(window->DocumentPath(), target);
    EXPECT_EQ(componentDialogs.shown, 0);

    // The new file is a native document with the imported content.
    Tamsel reader;
    ASSERT_TRUE(reader.OpenDocument(target, {}, false, false));
    EXPECT_EQ(reader.Session().Data().GetWorkForm(0)->m_name, Gbk("表"));

    // Saved once, the document has its file: the next save asks nothing.
    tamsel->Session().MarkModified();
    const QByteArray first = Bytes(target);
    QFile::remove(target);
    save->trigger();
    EXPECT_EQ(dialogModes.size(), 2);
    EXPECT_EQ(Bytes(target), first);
    EXPECT_EQ(Bytes(source), xml);
}

// A document made from a template lives in the template's working copy:
// that copy is not the user's file, so Save asks for a name, and the chosen
// file is where later saves go.
TEST_F(DocumentFlowTest, DocumentFromATemplateIsSavedUnderTheChosenName)
{
    ASSERT_TRUE(QDir(Folder()).mkpath(QStringLiteral("模板")));
    Write(Folder() + QStringLiteral("模板/通知.kwd"), {});
    ASSERT_TRUE(Start());
    WaitForScan();
    window->ActivateTemplate(1);
    const QString copy = Folder() + QStringLiteral("临时文件/通知.kwd");
    ASSERT_EQ(component->documentPath, copy);
    EXPECT_TRUE(window->DocumentPath().isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Luma Doc  2015"));

    const QString chosen = Folder() + QStringLiteral("通知一.kwd");
    ScriptFileDialog({chosen});
    component->modified = true;
    component->calls.clear();
    EXPECT_TRUE(window->SaveCommand());
    component->modified = true;
    EXPECT_TRUE(window->SaveCommand());
    EXPECT_EQ(dialogModes, QStringList{QStringLiteral("save")});
    EXPECT_EQ(component->calls.filter(QStringLiteral("SaveDocument")),
              (QStringList{QStringLiteral("SaveDocument ") + chosen, QStringLiteral("SaveDocument ") + chosen}));
    EXPECT_EQ(window->DocumentPath(), chosen);
}

} // namespace
} // namespace lanmo::test
