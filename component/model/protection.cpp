/*
 * Asks the user for an existing password until the entry matches or the dialog is cancelled.
 */
#include "component/model/protection.h"

#include "platform/prompt.h"

namespace lanmo {

QString ComponentCaption()
{
    return QStringLiteral("办公组件");
}

bool AskExistingPassword(const QString& caption, const GbkString& expected, const QString& promptLine)
{
    InputRequest request;
    request.caption = caption;
    request.label = (promptLine.isEmpty() ? QStringLiteral("&P.请输入密码:") : promptLine)
                    + QStringLiteral("\n注意:密码有大小写之分。");
    request.password = true;
    request.maxLength = kMaxPasswordLength;
    for (;;) {
        const std::optional<QString> entry = AskInput(request);
        if (!entry)
            return false;
        // The entry is cut to kMaxPasswordLength characters and converted to GBK before the
        // comparison, so matching is byte-exact and case-sensitive.
        if (GbkString::FromQString(entry->left(kMaxPasswordLength)) == expected)
            return true;
        // A wrong entry shows an error and loops back to ask again; only a cancel ends without a
        // match.
        ShowMessage(QStringLiteral("密码错误!"), ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
    }
}

} // namespace lanmo
