#pragma once
// Protection and the password questions shared by the document, the work
// forms and the seals. Every question goes through the prompt service, so the
// flows run the same with real dialogs and with a scripted service.

#include "platform/gbk.h"

#include <QString>

namespace lanmo {

// Caption of the component's message boxes.
QString ComponentCaption();

// Longest password an entry field takes.
inline constexpr int kMaxPasswordLength = 20;

// The dialog that asks for an existing password (captions "文件密码",
// "工作表密码", "印章密码"): accepted only when the entry equals `expected`
// byte for byte; a wrong entry shows "密码错误!" and asks again. False when
// the user cancels. `promptLine` replaces the default prompt when not empty.
bool AskExistingPassword(const QString& caption, const GbkString& expected, const QString& promptLine = {});

} // namespace lanmo
