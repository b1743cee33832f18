/*
 * Builds JSON for the document, its work forms, pages and page objects. Each object gets its
 * common fields and its children recursively, then the hooks registered for its class and for
 * every base class. The hooks run from the root class down, so a derived hook can overwrite a base
 * field. The hook table is one function-local static map keyed by runtime class pointer. Work
 * forms add page size, margins, watermark, header and footer objects, and per-page object lists
 * with page numbering.
 */
#include "component/model/object_json.h"

#include <QJsonArray>

#include <map>
#include <vector>

namespace lanmo {
namespace {

std::map<const RuntimeClass*, ObjectJsonHook>& Hooks()
{
    // As a function-local static, the map is built on first use, so registering from other static
    // initialisers does not depend on initialisation order.
    static std::map<const RuntimeClass*, ObjectJsonHook> hooks;
    return hooks;
}

QString Text(const GbkString& s)
{
    return s.ToQString();
}

QJsonArray RectJson(const Rect& r)
{
    // A rectangle becomes the array [left, top, right, bottom].
    return QJsonArray{r.left, r.top, r.right, r.bottom};
}

QJsonObject WorkFormJson(const CWorkForm& wf)
{
    QJsonObject out;
    out[QStringLiteral("id")] = wf.m_id;
    out[QStringLiteral("name")] = Text(wf.m_name);
    out[QStringLiteral("pageWidth")] = wf.pageWidth_;
    out[QStringLiteral("pageHeight")] = wf.pageHeight_;
    out[QStringLiteral("orientation")] = wf.m_orientation;
    out[QStringLiteral("margins")] = RectJson(wf.GetMargins());
    out[QStringLiteral("columnCount")] = wf.m_columnCount;
    out[QStringLiteral("columnGap")] = wf.m_columnGap;
    out[QStringLiteral("headerDistance")] = wf.m_headerDistance;
    out[QStringLiteral("footerDistance")] = wf.m_footerDistance;
    out[QStringLiteral("pageNumberFormat")] = wf.m_pageNumberFormat;
    // Only whether a password is set is written, never the password itself.
    out[QStringLiteral("hasPassword")] = !wf.m_password.empty();
    out[QStringLiteral("watermark")] = QJsonObject{
        {QStringLiteral("text"), Text(wf.m_watermarkText)},
        {QStringLiteral("font"), Text(wf.m_watermarkFont)},
        {QStringLiteral("size"), wf.m_watermarkSize},
        {QStringLiteral("color"), static_cast<qint64>(wf.m_watermarkColor)},
        {QStringLiteral("horizontal"), wf.m_watermarkHorizontal},
    };
    // A missing header or footer becomes JSON null.
    out[QStringLiteral("header")] = wf.GetHeader() ? QJsonValue(ObjectToJson(*wf.GetHeader())) : QJsonValue();
    out[QStringLiteral("footer")] = wf.GetFooter() ? QJsonValue(ObjectToJson(*wf.GetFooter())) : QJsonValue();
    // What each page's number shows: its format (0 none), number and total.
    const std::vector<PageNumber> numbers = wf.NumberPages();
    QJsonArray pages;
    std::size_t index = 0;
    for (const auto& page : wf.Pages()) {
        QJsonArray objects;
        for (const auto& obj : page->Objects())
            objects.append(ObjectToJson(*obj));
        QJsonArray columns;
        for (const auto& text : page->ColumnTexts())
            columns.append(ObjectToJson(*text));
        QJsonObject entry{{QStringLiteral("objects"), objects}, {QStringLiteral("columnTexts"), columns}};
        // NumberPages may return fewer entries than there are pages; pages beyond its end get no
        // pageNumber key.
        if (index < numbers.size())
            entry[QStringLiteral("pageNumber")] = QJsonObject{{QStringLiteral("format"), numbers[index].format},
                                                              {QStringLiteral("number"), numbers[index].number},
                                                              {QStringLiteral("total"), Text(numbers[index].total)}};
        ++index;
        pages.append(entry);
    }
    out[QStringLiteral("pages")] = pages;
    return out;
}

} // namespace

void RegisterObjectJson(const RuntimeClass& cls, ObjectJsonHook hook)
{
    Hooks()[&cls] = hook;
}

QJsonObject ObjectToJson(const CBasicObj& obj)
{
    QJsonObject out;
    out[QStringLiteral("class")] = QString::fromLatin1(obj.GetRuntimeClass().name);
    out[QStringLiteral("bounds")] = RectJson(obj.GetBounds());
    out[QStringLiteral("aboveText")] = obj.IsAboveText();
    out[QStringLiteral("protect")] = obj.GetProtect();
    out[QStringLiteral("noPrint")] = obj.GetNoPrint();
    QJsonArray children;
    // Null children are skipped rather than written as null.
    for (const auto& child : obj.Children())
        if (child)
            children.append(ObjectToJson(*child));
    out[QStringLiteral("children")] = children;
    std::vector<ObjectJsonHook> chain;
    // The loop collects hooks from the object's own class up to the root, passing over classes
    // without one.
    for (const RuntimeClass* c = &obj.GetRuntimeClass(); c; c = c->base) {
        const auto it = Hooks().find(c);
        if (it != Hooks().end())
            chain.push_back(it->second);
    }
    // The chain runs in reverse, base first. Example: for C derived from B derived from A, with
    // hooks on A and C, the chain is [C, A], so A's hook runs before C's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)(obj, out);
    return out;
}

QJsonObject DocumentToJson(const CTamselData& doc)
{
    QJsonObject out;
    out[QStringLiteral("version")] = doc.m_fileVersion;
    out[QStringLiteral("protectType")] = doc.m_protectType;
    out[QStringLiteral("workFormCounter")] = doc.m_workFormCounter;
    out[QStringLiteral("hasOpenPassword")] = !doc.m_openPassword.empty();
    out[QStringLiteral("hasProtectionPassword")] = !doc.m_protectionPassword.empty();
    QJsonObject info;
    // Without a document information record, docInfo is an empty object.
    if (const CDocInfo* di = doc.GetDocInfo()) {
        info[QStringLiteral("title")] = Text(di->m_title);
        info[QStringLiteral("author")] = Text(di->m_author);
        info[QStringLiteral("company")] = Text(di->m_company);
        info[QStringLiteral("lastSavedBy")] = Text(di->m_lastSavedBy);
        info[QStringLiteral("category")] = Text(di->m_category);
        info[QStringLiteral("keywords")] = Text(di->m_keywords);
        info[QStringLiteral("comment")] = Text(di->m_comment);
        info[QStringLiteral("version")] = static_cast<double>(di->m_version);
    }
    out[QStringLiteral("docInfo")] = info;
    QJsonArray workForms;
    for (const auto& wf : doc.WorkForms())
        workForms.append(WorkFormJson(*wf));
    out[QStringLiteral("workForms")] = workForms;
    return out;
}

} // namespace lanmo
