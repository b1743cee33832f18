#include "component/view/text_import.h"

#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/document_session.h"
#include "platform/gbk.h"

#include <QFile>
#include <QFileInfo>

#include <string>

namespace lanmo {

std::string PlainTextFileBytes(const QByteArray& file)
{
    // Text-mode reading: CR LF is one LF.
    std::string text;
    text.reserve(std::size_t(file.size()));
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')
            continue;
        text += file[i];
    }
    // The reader takes 255 bytes at a time and each piece as a C string: a
    // zero byte ends its piece.
    constexpr std::size_t kPiece = 255;
    if (text.find('\0') != std::string::npos) {
        std::string kept;
        kept.reserve(text.size());
        for (std::size_t at = 0; at < text.size(); at += kPiece) {
            const std::string_view piece = std::string_view(text).substr(at, kPiece);
            kept.append(piece.substr(0, piece.find('\0')));
        }
        text.swap(kept);
    }
    if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool ImportText(CTextObj& box, const QString& path, QString& error)
{
    error.clear();
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString::fromUtf8(kCannotOpenTextFile);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QString::fromUtf8(kCannotOpenTextFile);
        return false;
    }
    // The whole text goes in at once and is laid out once: pouring a large
    // file piece by piece would lay the chain out again for every piece.
    box.InsertPlainText(GbkString(PlainTextFileBytes(bytes)));
    return true;
}

bool ImportTextDocument(CTamselData& doc, const QString& path, QString& error)
{
    CWorkForm* form = doc.GetWorkForm(0);
    auto* box = form ? dynamic_cast<CTextObj*>(form->EnsureChainBox(0)) : nullptr;
    if (!box) {
        error = QString::fromUtf8(kCannotOpenTextFile);
        return false;
    }
    return ImportText(*box, path, error);
}

void RegisterTextImporter()
{
    RegisterDocumentImporter(QStringLiteral("txt"), ImportTextDocument);
}

} // namespace lanmo
