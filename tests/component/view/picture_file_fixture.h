#pragma once
// A one-page form, a page view at 100 % and 96 dpi, and a temporary folder
// to write picture files into, for the tests that place picture files on a
// page.
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/view/page_painter.h"
#include "component/view/picture_insert.h"
#include "component/view/register_all.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstddef>

namespace lanmo::test {

class PictureFileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        page = form.AddPage();
    }
    // Writes the bytes to a file of that name in the temporary folder.
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Places the file in the box {100, 50, 300, 200} and checks that the page
    // gains one object exactly when `placed`; returns the placed object.
    CBasicObj* InsertExpecting(const QString& path, bool placed)
    {
        const std::size_t before = page->Objects().size();
        CBasicObj* obj = InsertPictureFile(view, *page, {300, 200, 100, 50}, path);
        EXPECT_EQ(obj != nullptr, placed) << path.toStdString();
        EXPECT_EQ(page->Objects().size(), before + (placed ? 1 : 0)) << path.toStdString();
        return obj;
    }
    QTemporaryDir dir;
    CWorkForm form;
    CTablePage* page = nullptr;
    OffscreenPageView view{100, 96};
};

} // namespace lanmo::test
