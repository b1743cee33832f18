/*
 * Runs the lanmo command line without a user. RunLanmoTool wraps Run, which checks the command and
 * its options with Parse and rejects misuse with exit 2. It then registers the classes and dump
 * hooks and installs HeadlessPrompts, so every question gets its default answer. It opens the
 * input through a DocumentSession, may lay the text out again, and then prints JSON or writes a
 * document, picture, text or PDF, chosen by the output's extension. The text hook reads the
 * file-wide dumpLayout flag, so that flag must be set before any JSON is built.
 */
#include "tools/lanmo_cli.h"

#include "component/draw/draw_json.h"
#include "component/model/object_json.h"
#include "component/model/work_form.h"
#include "component/text/text_dump.h"
#include "component/text/text_layout_dump.h"
#include "component/text/text_obj.h"
#include "component/view/document_session.h"
#include "component/view/page_image.h"
#include "component/view/page_painter.h"
#include "component/view/register_all.h"
#include "component/view/table_view.h"
#include "platform/atomic_file.h"
#include "platform/prompt.h"
#include "tools/lanmo_pdf.h"
#include "tools/lanmo_script.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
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
    // The constructor installs this object and the destructor puts back the service that was
    // current before, so instances must end in the reverse order of their creation.
    HeadlessPrompts() : previous_(&PromptService::Current()) { PromptService::Install(this); }
    ~HeadlessPrompts() override { PromptService::Install(previous_); }

    // Title and icon are ignored; only the text is kept, and the answer is whatever DefaultAnswer
    // gives for these buttons.
    PromptAnswer Message(const QString& text, const QString&, PromptIcon, PromptButtons buttons) override
    {
        lastMessage = text;
        return DefaultAnswer(buttons);
    }
    // Any input request is declined, so a reader that asks for something gets no value.
    std::optional<QString> Input(const InputRequest&) override { return std::nullopt; }

    // Only the latest message survives; Open and Write fall back to it when the session itself
    // names no reason.
    QString lastMessage;

private:
    PromptService* previous_;
};

// Split in two so that PrintUsage can put kScriptHelp between the commands and the options, with
// kPdfUsage after a blank line.
const char kUsageHead[] =
    "usage: lanmo COMMAND [ARGS]\n"
    "\n"
    "The headless door to the document component.\n"
    "\n"
    "commands:\n"
    "  convert IN OUT [OPTIONS]  open IN and write OUT; the extension of OUT\n"
    "                            chooses what is written:\n"
    "                              .kwd .tsl          the document\n"
    "                              .png .bmp .jpg .jpeg  one page as a picture\n"
    "                                                 at 96 dpi (A4 at 100 %\n"
    "                                                 is 794 x 1123 pixels)\n"
    "                              .txt               the body text as UTF-8,\n"
    "                                                 one line per paragraph\n"
    "                              .pdf               the work form printed\n"
    "                                                 (PDF output below)\n"
    "  dump IN [--password PW] [--layout]\n"
    "                            print the document as JSON, with the fields of\n"
    "                            every shape and the rows and runs of every text;\n"
    "                            --layout adds each text object's laid-out rows\n"
    "                            (bounds relative to the box, their text, and the\n"
    "                            bounds of each run relative to its row)\n"
    "  new OUT                   write a new empty document\n";
const char kUsageTail[] =
    "  --version                 print the version and exit\n"
    "  --help                    print this text and exit\n"
    "\n"
    "options:\n"
    "  --password PW     the open password of IN (never asked for)\n"
    "  --page N          picture output: the page, from 1 (default 1)\n"
    "  --work-form K     picture output: the work form, from 1 (default 1);\n"
    "                    text output: only that work form (default all)\n"
    "  --scale PCT       picture output: scale in percent, 10 to 400 (default\n"
    "                    100; other values are brought into that range)\n"
    "  --mirror          picture output: mirror the page left to right\n"
    "  --reflow          convert and dump: lay out the text of every work form\n"
    "                    again before anything is written\n"
    "\n"
    "exit status: 0 done, 1 refused or failed, 2 usage error\n";

void PrintUsage(std::FILE* to)
{
    std::fputs(kUsageHead, to);
    std::fputs(kScriptHelp, to);
    std::fputs(kUsageTail, to);
    std::fputs("\n", to);
    std::fputs(kPdfUsage, to);
}

// Filled by Parse; Run checks afterwards which options fit the command and output kind.
struct Args {
    std::vector<QString> positional;
    QString password;
    int page = 1;
    int workForm = 0;      // from 1; 0: not given
    int scale = 100;
    bool mirror = false;
    bool pictureOptions = false;   // any of --page, --scale, --mirror given
    bool layout = false;           // dump: the laid-out rows of every text
    PdfOptions pdf;
    bool pdfOptions = false;       // any option of PDF output given
    bool reflow = false;           // convert, dump: lay the text out again first
    // Turns false at the first malformed option, and Parse stops there.
    bool ok = true;
};

// Base-10 parse of the whole word, so "12x" or "" fail; on failure value is left as whatever toInt
// returns.
bool ParseNumber(const char* text, int& value)
{
    bool ok = false;
    value = QByteArray(text).toInt(&ok);
    return ok;
}

// Walks argv from `first` and stops at the first error. Page and scale numbers are not
// range-checked here.
Args Parse(int argc, char** argv, int first)
{
    Args args;
    for (int i = first; i < argc && args.ok; ++i) {
        const char* a = argv[i];
        const bool takesValue = std::strcmp(a, "--password") == 0 || std::strcmp(a, "--page") == 0 ||
                                std::strcmp(a, "--work-form") == 0 || std::strcmp(a, "--scale") == 0;
        // Checked before any argv[++i], so "--page" as the last word fails instead of reading past
        // argc.
        if (takesValue && i + 1 >= argc) {
            args.ok = false;
        } else if (std::strcmp(a, "--password") == 0) {
            args.password = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(a, "--page") == 0) {
            args.ok = ParseNumber(argv[++i], args.page);
            args.pictureOptions = true;
        } else if (std::strcmp(a, "--work-form") == 0) {
            // 0 is kept for "not given", so an explicit 0 or a negative value is an error.
            args.ok = ParseNumber(argv[++i], args.workForm) && args.workForm >= 1;
        } else if (std::strcmp(a, "--scale") == 0) {
            args.ok = ParseNumber(argv[++i], args.scale);
            args.pictureOptions = true;
        } else if (std::strcmp(a, "--layout") == 0) {
            args.layout = true;
        } else if (std::strcmp(a, "--reflow") == 0) {
            args.reflow = true;
        } else if (std::strcmp(a, "--mirror") == 0) {
            args.mirror = true;
            args.pictureOptions = true;
        } else if (const int taken = ParsePdfOption(argc, argv, i, args.pdf); taken != 0) {
            args.ok = taken > 0;
            i += std::max(0, taken - 1);
            args.pdfOptions = true;
        } else if (a[0] == '-' && a[1] == '-') {
            args.ok = false;
        } else {
            args.positional.push_back(QString::fromLocal8Bit(a));
        }
    }
    return args;
}

// Newlines are removed so each message is exactly one "lanmo: " line on err, in UTF-8.
void PrintLine(std::FILE* err, QString text)
{
    text.replace(QLatin1Char('\n'), QString());
    std::fprintf(err, "lanmo: %s\n", text.toUtf8().constData());
}

enum class OutputKind { Document, Picture, Text, Pdf, Unknown };

// The suffix is compared in lower case, so "OUT.KWD" is a document. Picture formats are left to
// PageImageFormat and tried last.
OutputKind OutputKindOf(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("kwd") || ext == QLatin1String("tsl"))
        return OutputKind::Document;
    if (ext == QLatin1String("txt"))
        return OutputKind::Text;
    if (ext == QLatin1String("pdf"))
        return OutputKind::Pdf;
    if (!PageImageFormat(path).isEmpty())
        return OutputKind::Picture;
    return OutputKind::Unknown;
}

// Write refuses any other output with this test.
bool IsNativeExtension(const QString& path)
{
    return OutputKindOf(path) == OutputKind::Document;
}

// Whether the dump carries the laid-out rows of every text (--layout).
bool dumpLayout = false;

// The text object's rows and runs in the dump (the shapes register theirs
// with the drawing classes).
void TextObjJson(const CBasicObj& obj, QJsonObject& out)
{
    // Safe only because RegisterDumpHooks registers this hook for CTextObj alone.
    const auto& box = static_cast<const CTextObj&>(obj);
    const QJsonObject text = DumpTextObj(box);
    // Copies the text fields into the object's entry, replacing any key with the same name.
    for (auto it = text.begin(); it != text.end(); ++it)
        out.insert(it.key(), it.value());
    if (dumpLayout)
        out.insert(QStringLiteral("layout"), DumpTextLayout(box));
}

// Called by Run and again by DocumentJsonText before each dump.
void RegisterDumpHooks()
{
    RegisterDrawJson();
    RegisterObjectJson(CTextObj::StaticClass(), TextObjJson);
}

// Number counts from 1. Out of range or an empty slot prints a message and yields nullptr; for
// example, 3 with two work forms fails.
const CWorkForm* WorkFormArg(const DocumentSession& session, int number, const QString& in, std::FILE* err)
{
    const auto& forms = session.Data().WorkForms();
    if (number < 1 || number > static_cast<int>(forms.size()) || !forms[size_t(number - 1)]) {
        PrintLine(err, QStringLiteral("%1: 没有第 %2 个工作表。").arg(in).arg(number));
        return nullptr;
    }
    return forms[size_t(number - 1)].get();
}

bool WritePicture(const DocumentSession& session, const Args& args, std::FILE* err)
{
    const QString& in = args.positional[0];
    const QString& out = args.positional[1];
    // Without --work-form the first work form is drawn.
    const CWorkForm* form = WorkFormArg(session, args.workForm == 0 ? 1 : args.workForm, in, err);
    if (!form)
        return false;
    QString why;
    if (!ExportPageImage(*form, out, args.page, args.scale, args.mirror, &why)) {
        PrintLine(err, why);
        return false;
    }
    return true;
}

// The work form printed to a PDF file; --page, --scale and --mirror as for
// pictures.
bool WritePdfFile(const DocumentSession& session, const Args& args, std::FILE* err)
{
    const CWorkForm* form = WorkFormArg(session, args.workForm == 0 ? 1 : args.workForm, args.positional[0], err);
    if (!form)
        return false;
    // The PDF-only options are kept, and page, scale and mirror come from the picture options.
    PdfOptions options = args.pdf;
    options.page = args.page;
    options.scale = args.scale;
    options.mirror = args.mirror;
    QString why;
    if (!WritePdf(*form, args.positional[1], options, &why)) {
        PrintLine(err, why);
        return false;
    }
    return true;
}

// The body text: the column texts of every page in order, of one work form
// or of all.
bool WriteText(const DocumentSession& session, const Args& args, std::FILE* err)
{
    const QString& out = args.positional[1];
    std::vector<const CWorkForm*> forms;
    // An explicit work form must exist, while "all" silently skips empty slots.
    if (args.workForm != 0) {
        const CWorkForm* form = WorkFormArg(session, args.workForm, args.positional[0], err);
        if (!form)
            return false;
        forms.push_back(form);
    } else {
        for (const auto& wf : session.Data().WorkForms())
            if (wf)
                forms.push_back(wf.get());
    }
    std::string text;
    for (const CWorkForm* form : forms)
        for (const auto& page : form->Pages())
            for (const auto& column : page->ColumnTexts()) {
                const auto* box = dynamic_cast<const CTextObj*>(column.get());
                // An empty column holds no paragraph worth a line.
                if (box && !box->GetText().empty())
                    text += TextObjPlainText(*box);
            }
    QString why;
    // Written in one atomic step, so a failure names the output path and the reason.
    if (!WriteFileAtomically(out, QByteArrayView(text.data(), qsizetype(text.size())), &why)) {
        PrintLine(err, QStringLiteral("%1: %2").arg(out, why));
        return false;
    }
    return true;
}

bool Open(DocumentSession& session, HeadlessPrompts& prompts, const QString& path, const QString& password,
          std::FILE* err)
{
    if (session.OpenDocument(path, password, false, false))
        return true;
    // The reason is chosen in order: the session's error text, then the last prompt message, then
    // a generic one that depends on whether the file exists.
    QString why = !session.ErrorText().isEmpty() ? session.ErrorText() : prompts.lastMessage;
    if (why.isEmpty())
        why = QFileInfo(path).exists() ? QStringLiteral("文件被拒绝（格式不支持或密码不对）。")
                                       : QStringLiteral("文件不存在。");
    // Every refusal names the file, also the readers' own ("XML文件格式有误！").
    if (!why.contains(path))
        why = QStringLiteral("%1: %2").arg(path, why);
    PrintLine(err, why);
    return false;
}

bool Write(DocumentSession& session, HeadlessPrompts& prompts, const QString& out, std::FILE* err)
{
    // A picture, text or PDF kind never reaches here from Run, so this refuses only unknown
    // extensions; the message still lists all of them.
    if (!IsNativeExtension(out)) {
        PrintLine(err, QStringLiteral("%1: 只能写出 .kwd、.tsl、.png、.bmp、.jpg、.jpeg、.txt 或 .pdf 文件。").arg(out));
        return false;
    }
    // On failure the last prompt message is preferred to the generic text.
    if (!session.SaveDocumentAs(out)) {
        PrintLine(err, prompts.lastMessage.isEmpty() ? QStringLiteral("%1: 保存失败。").arg(out) : prompts.lastMessage);
        return false;
    }
    return true;
}

int Run(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    // With no command, usage goes to err with exit 2; asked for with --help or -h, it goes to out
    // with exit 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(argc < 2 ? err : out);
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    // Handled before Parse, so script takes exactly one path and no options.
    if (command == "script") {
        if (argc != 3) {
            PrintUsage(err);
            return 2;
        }
        return RunScriptFile(QString::fromLocal8Bit(argv[2]), out, err);
    }
    const Args args = Parse(argc, argv, 2);
    // Number of positional arguments each command needs; 0 marks an unknown command.
    const std::size_t wanted = command == "convert" ? 2 : (command == "dump" || command == "new") ? 1 : 0;
    if (wanted == 0) {
        std::fprintf(err, "lanmo: unknown command '%s' (see lanmo --help)\n", argv[1]);
        return 2;
    }
    // Only a convert with both paths has an output kind; dump and new stay Unknown, which makes
    // any picture, PDF or work-form option fail the check below.
    const OutputKind output = command == "convert" && args.positional.size() == 2
                                  ? OutputKindOf(args.positional[1])
                                  : OutputKind::Unknown;
    // Page options mean nothing unless a picture is written, the work form
    // nothing unless a picture or the text is.
    const bool optionsFit = (!args.pictureOptions || output == OutputKind::Picture || output == OutputKind::Pdf) &&
                            (!args.pdfOptions || output == OutputKind::Pdf) &&
                            (args.workForm == 0 || output == OutputKind::Picture || output == OutputKind::Text ||
                             output == OutputKind::Pdf);
    // Also refused: a password for new, --layout outside dump and --reflow with new.
    if (!args.ok || args.positional.size() != wanted || (command == "new" && !args.password.isEmpty()) ||
        !optionsFit || (args.layout && command != "dump") || (args.reflow && command == "new")) {
        PrintUsage(err);
        return 2;
    }

    // Registration must precede the session, which opens and saves through the registered classes.
    RegisterAllClasses();
    RegisterDumpHooks();
    dumpLayout = args.layout;
    HeadlessPrompts prompts;
    HeadlessDocumentDialogs dialogs;
    DocumentSession session(&dialogs);
    // new saves the session's fresh document without opening anything.
    if (command == "new")
        return Write(session, prompts, args.positional[0], err) ? 0 : 1;
    if (!Open(session, prompts, args.positional[0], args.password, err))
        return 1;
    // Reflow runs on a 100 % view at 96 dpi, before the dump or the write sees the document.
    if (args.reflow) {
        OffscreenPageView view(100, 96);
        for (const auto& form : session.Data().WorkForms())
            if (form)
                ReflowWorkFormText(*form, view);
    }
    if (command == "dump") {
        const QByteArray json = DocumentJsonText(session.Data(), args.layout);
        std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), out);
        // A failed flush turns a printed dump into exit 1.
        return std::fflush(out) == 0 ? 0 : 1;
    }
    if (output == OutputKind::Picture)
        return WritePicture(session, args, err) ? 0 : 1;
    if (output == OutputKind::Text)
        return WriteText(session, args, err) ? 0 : 1;
    if (output == OutputKind::Pdf)
        return WritePdfFile(session, args, err) ? 0 : 1;
    return Write(session, prompts, args.positional[1], err) ? 0 : 1;
}

} // namespace

// Leaves dumpLayout set to `layout` after it returns, so later hook calls see the same choice
// until the next dump.
QByteArray DocumentJsonText(const CTamselData& data, bool layout)
{
    RegisterDumpHooks();
    dumpLayout = layout;
    return QJsonDocument(DocumentToJson(data)).toJson(QJsonDocument::Indented);
}

// A thrown exception becomes exit 1 with one line on err; out of memory gets a fixed message
// instead of what().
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
