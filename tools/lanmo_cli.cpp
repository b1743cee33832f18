#include "tools/lanmo_cli.h"

#include "component/view/register_all.h"
#include "component/model/object_json.h"
#include "component/view/document_session.h"
#include "platform/prompt.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace lanmo {
namespace {

// Nobody is there to answer: questions get their cautious answer, and the
// last message is kept to explain a failure on stderr.
class HeadlessPrompts : public PromptService {
public:
    HeadlessPrompts() : previous_(&PromptService::Current()) { PromptService::Install(this); }
    ~HeadlessPrompts() override { PromptService::Install(previous_); }

    PromptAnswer Message(const QString& text, const QString&, PromptIcon, PromptButtons buttons) override
    {
        lastMessage = text;
        switch (buttons) {
        case PromptButtons::YesNo: return PromptAnswer::No;
        case PromptButtons::Ok: return PromptAnswer::Ok;
        default: return PromptAnswer::Cancel;
        }
    }
    std::optional<QString> Input(const InputRequest&) override { return std::nullopt; }

    QString lastMessage;

private:
    PromptService* previous_;
};

class HeadlessDialogs : public DocumentDialogs {
public:
    std::optional<QString> GetOpenPath(const QString&) override { return std::nullopt; }
    std::optional<QString> GetSavePath(const QString&, const QString&) override { return std::nullopt; }
    DialogResult RunSetPassword(SetPasswordData&) override { return DialogResult::Cancel; }
    DialogResult RunProtect(ProtectData&) override { return DialogResult::Cancel; }
    DialogResult RunDocInfo(DocInfoData&) override { return DialogResult::Cancel; }
};

const char kUsage[] =
    "usage: lanmo COMMAND [ARGS]\n"
    "\n"
    "The headless door to the document component.\n"
    "\n"
    "commands:\n"
    "  convert IN OUT [--password PW]   open IN and write OUT (.kwd or .tsl)\n"
    "  dump IN [--password PW]          print the document as JSON\n"
    "  new OUT                          write a new empty document\n"
    "  --version                        print the version and exit\n"
    "  --help                           print this text and exit\n";

struct Args {
    std::vector<QString> positional;
    QString password;
    bool ok = true;
};

Args Parse(int argc, char** argv, int first)
{
    Args args;
    for (int i = first; i < argc; ++i) {
        if (std::strcmp(argv[i], "--password") == 0) {
            if (i + 1 >= argc) {
                args.ok = false;
                break;
            }
            args.password = QString::fromLocal8Bit(argv[++i]);
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            args.ok = false;
        } else {
            args.positional.push_back(QString::fromLocal8Bit(argv[i]));
        }
    }
    return args;
}

void PrintLine(std::FILE* err, QString text)
{
    text.replace(QLatin1Char('\n'), QString());
    std::fprintf(err, "lanmo: %s\n", text.toUtf8().constData());
}

bool IsNativeExtension(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("kwd") || ext == QLatin1String("tsl");
}

bool Open(DocumentSession& session, HeadlessPrompts& prompts, const QString& path, const QString& password,
          std::FILE* err)
{
    if (session.OpenDocument(path, password, false, false))
        return true;
    QString why = !session.ErrorText().isEmpty() ? session.ErrorText() : prompts.lastMessage;
    if (why.isEmpty())
        why = QFileInfo(path).exists() ? QStringLiteral("%1: 文件被拒绝（格式不支持或密码不对）。").arg(path)
                                       : QStringLiteral("%1: 文件不存在。").arg(path);
    PrintLine(err, why);
    return false;
}

bool Write(DocumentSession& session, HeadlessPrompts& prompts, const QString& out, std::FILE* err)
{
    if (!IsNativeExtension(out)) {
        PrintLine(err, QStringLiteral("%1: 只能写出 .kwd 或 .tsl 文件。").arg(out));
        return false;
    }
    if (!session.SaveDocumentAs(out)) {
        PrintLine(err, prompts.lastMessage.isEmpty() ? QStringLiteral("%1: 保存失败。").arg(out) : prompts.lastMessage);
        return false;
    }
    return true;
}

int Run(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, argc < 2 ? err : out);
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    const Args args = Parse(argc, argv, 2);
    const std::size_t wanted = command == "convert" ? 2 : (command == "dump" || command == "new") ? 1 : 0;
    if (wanted == 0) {
        std::fprintf(err, "lanmo: unknown command '%s' (see lanmo --help)\n", argv[1]);
        return 2;
    }
    if (!args.ok || args.positional.size() != wanted || (command == "new" && !args.password.isEmpty())) {
        std::fputs(kUsage, err);
        return 2;
    }

    RegisterAllClasses();
    HeadlessPrompts prompts;
    HeadlessDialogs dialogs;
    DocumentSession session(&dialogs);
    if (command == "new")
        return Write(session, prompts, args.positional[0], err) ? 0 : 1;
    if (!Open(session, prompts, args.positional[0], args.password, err))
        return 1;
    if (command == "dump") {
        const QByteArray json = QJsonDocument(DocumentToJson(session.Data())).toJson(QJsonDocument::Indented);
        std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), out);
        return std::fflush(out) == 0 ? 0 : 1;
    }
    return Write(session, prompts, args.positional[1], err) ? 0 : 1;
}

} // namespace

int RunLanmoTool(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    try {
        return Run(argc, argv, out, err);
    } catch (const std::bad_alloc&) {
        std::fputs("lanmo: 内存不足。\n", err);
    } catch (const std::exception& e) {
        std::fprintf(err, "lanmo: %s\n", e.what());
    }
    return 1;
}

} // namespace lanmo
