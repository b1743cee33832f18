/*
 * A test fixture that opens a page view on a fresh document in a window of a given size and drives
 * it with real Qt mouse, key and input-method events. SetUp points the profile at a file in a
 * temporary folder, and TearDown puts the old path back. MakeView must run before any of the event
 * helpers, since they all send to view_. ChainText reads the body text back across all pages.
 */
#pragma once
// A page view on a new document in a window of a fixed size, with the
// profile in a temporary folder, and real Qt events delivered to it.

#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/document_session.h"
#include "component/view/register_all.h"
#include "component/view/table_view.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace lanmo::test {

using HeadlessDocDialogs = HeadlessDocumentDialogs;

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The profile is redirected so that settings the tests write, such as MoveStep, land in
        // the temporary folder.
        RegisterAllClasses();
        oldProfile_ = Profile::Instance().Path();
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("lanmo.ini")).toStdString());
    }
    void TearDown() override
    {
        // The view is destroyed first, while the temporary profile is still current.
        view_.reset();
        Profile::Instance().SetPath(oldProfile_);
    }

    // A view on a new document, `pages` pages, in a window w x h.
    CTableView& MakeView(int w = 1000, int h = 800, int pages = 1)
    {
        session_.NewDocument();
        CWorkForm* wf = session_.Data().GetWorkForm(0);
        // Pages are added until the count reaches `pages`; a count of 1 or less adds none. The
        // relink after the loop joins the new pages' column texts into the body text chain.
        while (wf->GetPageCount() < pages)
            wf->BuildColumnTexts(*wf->AddPage());
        wf->RelinkBodyText();
        view_ = std::make_unique<CTableView>(session_);
        // Context menus never pop up in a test: the items are noted and
        // nothing is chosen.
        view_->SetMenuChooser([this](const QStringList& items, QPoint) -> std::optional<int> {
            offeredMenu_ = items;
            return std::nullopt;
        });
        // Showing the view and handling pending events first gives the viewport its real size
        // before InitialUpdate lays out the pages.
        view_->resize(w, h);
        view_->show();
        QApplication::processEvents();
        EXPECT_TRUE(view_->InitialUpdate(0));
        return *view_;
    }

    void Click(Point p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPointF at(p.x, p.y);
        QMouseEvent press(QEvent::MouseButtonPress, at, view_->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, mods);
        QApplication::sendEvent(view_->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view_->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, mods);
        QApplication::sendEvent(view_->viewport(), &release);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(view_.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(view_.get(), &release);
    }
    void Type(const QString& text)
    {
        for (QChar c : text)
            Key(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0, Qt::NoModifier, QString(c));
    }
    void Commit(const QString& text, const QString& preedit = {})
    {
        // With an empty preedit the event only commits `text`. A non-empty preedit leaves a
        // composition at the caret.
        QInputMethodEvent event(preedit, {});
        event.setCommitString(text);
        QApplication::sendEvent(view_.get(), &event);
    }
    CTextObj* FirstBodyBox(int page = 0) const
    {
        // This is null when the page's first column text is not a CTextObj.
        return dynamic_cast<CTextObj*>(session_.Data().GetWorkForm(0)->GetPage(page)->ColumnTexts().front().get());
    }

    QTemporaryDir dir_;
    std::string oldProfile_;
    ScriptedPromptService prompts_;
    HeadlessDocDialogs dialogs_;
    // dialogs_ is declared before session_, so it is built first and outlives it.
    DocumentSession session_{&dialogs_};
    std::unique_ptr<CTableView> view_;
    QStringList offeredMenu_;
};

// The body text of every page, in chain order.
inline QString ChainText(const CWorkForm& wf)
{
    QString text;
    for (const auto& page : wf.Pages())
        for (const auto& column : page->ColumnTexts())
            if (const auto* box = dynamic_cast<const CTextObj*>(column.get()))
                text += box->GetText().ToQString();
    return text;
}

} // namespace lanmo::test
