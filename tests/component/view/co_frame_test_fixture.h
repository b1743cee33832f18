#pragma once
// A component frame on a new document in a window of a fixed size, with the
// profile in a temporary folder, scripted prompts, and real Qt mouse events
// delivered to its tab bar and scroll bars.

#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/view/co_frame.h"
#include "component/view/document_session.h"
#include "component/view/register_all.h"
#include "component/view/work_form_tabs.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "tests/component/view/table_view_fixture.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lanmo::test {

// Tells the frame what the document flows did, as the control does.
class FrameHost : public DocumentHost {
public:
    COFrame* frame = nullptr;
    void CloseExtraViews() override
    {
        if (frame)
            frame->CloseExtraViews();
    }
    void ReinitView() override
    {
        if (frame)
            frame->DocumentChanged();
    }
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        oldProfile_ = Profile::Instance().Path();
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("lanmo.ini")).toStdString());
        frame_ = std::make_unique<COFrame>(session_);
        host_.frame = frame_.get();
        // No context menu of a view pops up in a test.
        frame_->SetMenuChooser([](const QStringList&, QPoint) -> std::optional<int> { return std::nullopt; });
        frame_->resize(900, 600);
        frame_->show();
        QApplication::processEvents();
        // The tab menu answers from the test: the command of the item whose
        // text is `menuPick_` (searched in submenus too), or none.
        frame_->SetTabMenuChooser([this](QMenu& menu, QPoint) {
            menuTexts_.clear();
            Collect(menu, menuTexts_);
            const QAction* item = Find(menu, menuPick_);
            return item && item->isEnabled() ? item->data().toInt() : 0;
        });
    }
    void TearDown() override
    {
        host_.frame = nullptr;
        frame_.reset();
        Profile::Instance().SetPath(oldProfile_);
    }

    static void Collect(const QMenu& menu, QStringList& out)
    {
        for (QAction* a : menu.actions()) {
            if (a->isSeparator())
                continue;
            out << a->text();
            if (a->menu())
                Collect(*a->menu(), out);
        }
    }
    static const QAction* Find(const QMenu& menu, const QString& text)
    {
        for (QAction* a : menu.actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                if (const QAction* inner = Find(*a->menu(), text))
                    return inner;
        }
        return nullptr;
    }

    CTamselData& Data() { return session_.Data(); }
    WorkFormTabs& Tabs() { return *frame_->Tabs(); }
    QStringList Names()
    {
        QStringList names;
        for (const auto& wf : Data().WorkForms())
            names << wf->m_name.ToQString();
        return names;
    }
    std::vector<int32_t> Ids()
    {
        std::vector<int32_t> ids;
        for (const auto& wf : Data().WorkForms())
            ids.push_back(wf->m_id);
        return ids;
    }

    // A press and release of `button` at a point of `widget`.
    static void ClickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF p(at);
        QMouseEvent press(QEvent::MouseButtonPress, p, widget->mapToGlobal(p), button, button, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, widget->mapToGlobal(p), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
    static void MoveTo(QWidget* widget, QPoint at, Qt::MouseButtons held)
    {
        const QPointF p(at);
        QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // A click in the middle of tab `index`.
    void ClickTab(int index, Qt::MouseButton button = Qt::LeftButton)
    {
        const auto [left, right] = Tabs().TabExtent(index);
        ClickAt(&Tabs(), QPoint((left + right) / 2, Tabs().height() / 2), button);
    }
    // Right click on tab `index` and choose the menu item `text`.
    void TabMenu(int index, const QString& text)
    {
        menuPick_ = text;
        ClickTab(index, Qt::RightButton);
        menuPick_.clear();
    }

    QTemporaryDir dir_;
    std::string oldProfile_;
    ScriptedPromptService prompts_;
    HeadlessDocDialogs dialogs_;
    FrameHost host_;
    DocumentSession session_{&dialogs_, &host_};
    std::unique_ptr<COFrame> frame_;
    QString menuPick_;
    QStringList menuTexts_;
};

} // namespace lanmo::test
