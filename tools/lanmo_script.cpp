/*
 * Runs a UTF-8 script of commands against a live, shown component control, so that tests can drive
 * the editor headlessly as a user would. Each line is split into words and dispatched in one of
 * several ways: a document action, an interface operation called by name, mouse, key or
 * input-method events sent to the page view, or an answer queued for later. ScriptAnswers installs
 * itself as the prompt service and the dialog providers, and answers from the queues that "answer"
 * and "dialog" lines fill; a prompt that finds nothing queued records its text, and the line fails
 * once the operation has returned. Every failure is a ScriptError that RunScriptFile catches per
 * line, reporting "line N: reason" and stopping. Operations are bound from member pointers, so the
 * words are parsed to each parameter's type and the result printed as JSON.
 */
#include "tools/lanmo_script.h"

#include "component/interface/tamsel.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/view/co_frame.h"
#include "component/view/date_time_dialog.h"
#include "component/view/decoration_commands.h"
#include "component/table/formula_refs.h"
#include "component/table/table_formulas.h"
#include "component/table/table_frame.h"
#include "component/view/document_session.h"
#include "component/view/formula_dialog.h"
#include "component/view/print_commands.h"
#include "component/view/table_view.h"
#include "component/view/tools/table_tool.h"
#include "component/view/view_commands.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "tools/lanmo_cli.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>

namespace lanmo {

const char kScriptHelp[] =
    "  script SCRIPT             run a UTF-8 file of commands, one a line, against\n"
    "                            a page view (\"#\" starts a comment, words are\n"
    "                            separated by blanks, \"text\" may hold \\\" and \\\\):\n"
    "                              new | open PATH [PASSWORD] | save PATH\n"
    "                              export PATH [--page N] [--scale PCT] [--mirror]\n"
    "                              op NAME ARGS...     an interface operation; prints\n"
    "                                                  {\"op\": NAME, \"result\": ...}\n"
    "                              command N           a command number\n"
    "                              click X Y [shift] [ctrl] | dblclick X Y | rclick X Y\n"
    "                              drag X1 Y1 X2 Y2 [shift] [ctrl] | move X Y\n"
    "                                                  on the current page, in 0.1 mm\n"
    "                              key NAME [ctrl] [shift] | type \"TEXT\"\n"
    "                              answer yes|no|cancel|ok|\"TEXT\"   the next prompt\n"
    "                                                  or context menu (its item)\n"
    "                              dialog FIELD=VALUE ...           the next dialog\n"
    "                              setting KEY VALUE | page N | workform K|\"NAME\"\n"
    "                              zoom MODE VALUE | dump [--layout]\n"
    "                              cell TABLE REF \"TEXT\"  the cell REF (\"B3\") of the\n"
    "                                                  table named TABLE (\"Tab1\",\n"
    "                                                  \"工作表2@Tab1\") leaves editing\n"
    "                                                  with TEXT (\"=A1+1\" a formula)\n"
    "                              field-answer \"TEXT\"  what the host answers to every\n"
    "                                                  GETSUBFIELDVALUE of a formula\n"
    "                              record-condition \"TEXT\"  the record condition\n"
    "                                                  those requests carry\n"
    "                            a failing line stops with \"line N: reason\";\n"
    "                            \"lanmo script --help\" adds the dialogs' fields\n"
    "                            and examples that run as they stand\n";

// What `lanmo script --help` adds: the dialogs' fields and examples that
// run as they stand (a test runs every one of them).
const char kScriptDialogs[] =
    "dialogs (\"dialog FIELD=VALUE ...\" fills the next one; result=ok|cancel|clear\n"
    "presses a button other than OK):\n"
    "  文件密码, 工作表密码     password                  (then \"answer\" the\n"
    "                                                    confirmation prompt)\n"
    "  保护文档                type newPassword confirmPassword\n"
    "  文件信息                title author company keywords comment category\n"
    "  打开, 另存为            path\n"
    "  分解表元                rows columns\n"
    "  表格外观格式            format (0 ~ 35)\n"
    "  页号                    format position first numberFirst total\n"
    "  水印                    text face size (0 大型, 1 标准, 2 小型) horizontal;\n"
    "                          result=clear is \"删除\"\n"
    "  插入图片                path\n"
    "  文字框属性              page (0 位置尺寸, 1 外观, 2 其它: the one applied)\n"
    "                          left top width height (mm) name; border borderColor\n"
    "                          transparent fillColor picture hatch hatchColor\n"
    "                          sides (\"1011\": left top right bottom) ruled\n"
    "                          ruledColor; protect noPrint inputMenu replaces\n"
    "  日期和时间              form (1 ~ 14, the form typed at the caret)\n"
    "prompts (\"answer\" them): message boxes take yes, no, cancel or ok; text\n"
    "prompts (a password, a work form's new name) take the text, or cancel.\n";

const char kScriptExamples[] =
    "examples (each runs as it stands in an empty folder; save one as steps.txt\n"
    "and run \"lanmo script steps.txt\"):\n"
    "\n"
    "  1. type into a new document and print it as JSON\n"
    "    new\n"
    "    type \"你好，岚墨\"        # committed as an input method commits it\n"
    "    key enter\n"
    "    type \"second line!\"\n"
    "    key backspace            # the \"!\" goes\n"
    "    op GetPageCount          # {\"op\":\"GetPageCount\",\"result\":1}\n"
    "    dump --layout            # the rows as the text was broken\n"
    "\n"
    "  2. open a document, zoom and go to a page\n"
    "    new\n"
    "    op AddBlankPage\n"
    "    op AddBlankPage\n"
    "    save pages.kwd\n"
    "    open pages.kwd\n"
    "    zoom 1 50                # mode 1: percent\n"
    "    page 3                   # the third page current and in view\n"
    "    op GetZoom               # 50\n"
    "    click 300 300            # the caret into page 3's body text\n"
    "    type \"on page three\"\n"
    "    command 33094            # zoom: the whole page\n"
    "    save pages.kwd\n"
    "\n"
    "  3. insert, rename and switch work forms\n"
    "    new\n"
    "    command 33357            # a work form at the end (工作表2), shown\n"
    "    answer \"收入\"            # the name the rename prompt will get\n"
    "    command 2946             # rename the shown work form\n"
    "    workform 1               # back to the first, counted from 1\n"
    "    workform \"收入\"          # by its name, letter case aside\n"
    "    type \"on the second work form\"\n"
    "    save forms.kwd\n"
    "    dump\n"
    "\n"
    "  4. answer prompts and fill dialogs\n"
    "    new\n"
    "    type \"secret text\"\n"
    "    dialog password=abc      # the 文件密码 dialog\n"
    "    answer abc               # its confirmation prompt\n"
    "    op SetFilePassword\n"
    "    save secret.kwd\n"
    "    new\n"
    "    answer abc               # the password the open asks for\n"
    "    open secret.kwd\n"
    "    type \" and more\"\n"
    "    answer no                # \"文档已修改，是否保存？\": not saved\n"
    "    new\n";

bool SplitScriptLine(const QString& line, QStringList& words, QString& error)
{
    words.clear();
    QString word;
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < line.size() &&
                (line[i + 1] == QLatin1Char('"') || line[i + 1] == QLatin1Char('\\'))) {
                word += line[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('#')) {
            break;
        } else if (c == QLatin1Char('"')) {
            // Marking the word started here lets "" produce an empty word instead of nothing.
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        error = QStringLiteral("unterminated quote");
        return false;
    }
    if (inWord)
        words.push_back(word);
    return true;
}

namespace {

// A failing line: its reason.
struct ScriptError : std::runtime_error {
    // what() holds the UTF-8 bytes of the reason; `reason` keeps the QString that the handlers
    // prefix and print.
    explicit ScriptError(const QString& why) : std::runtime_error(why.toStdString()), reason(why) {}
    QString reason;
};

[[noreturn]] void Fail(const QString& why) { throw ScriptError(why); }

// The whole word must be a decimal int, so "12a" fails the line with the word quoted.
int Number(const QString& word)
{
    bool ok = false;
    const int n = word.toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("not a number: %1").arg(word));
    return n;
}

// ------------------------------------------------------------------ answers

// Prompts and dialogs are answered from what the script queued; one that
// finds nothing queued fails the script with its text (after the line's
// operation has returned the cautious answer).
class ScriptAnswers : public PromptService, public DocumentDialogs, public TableDialogs, public PrintCommandDialogs,
                      public DecorationDialogs {
public:
    // The previous prompt service is saved so the destructor can put it back. Table, print,
    // decoration and date-time dialogs are routed here for the object's lifetime, while the
    // document dialogs are set on the session by ScriptRunner.
    ScriptAnswers() : previous_(&PromptService::Current())
    {
        PromptService::Install(this);
        InstallTableDialogs(this);
        InstallPrintCommandDialogs(this);
        InstallDecorationDialogs(this);
        SetDateTimeDialogRunner([this](DateTimeData& data) { return DateTime(data); });
    }
    // Uninstalls in the reverse order of installation; only the prompt service gets its previous
    // owner back, and the others are cleared.
    ~ScriptAnswers() override
    {
        SetDateTimeDialogRunner(nullptr);
        InstallDecorationDialogs(nullptr);
        InstallPrintCommandDialogs(nullptr);
        InstallTableDialogs(nullptr);
        PromptService::Install(previous_);
    }

    // One queue serves messages, text inputs and context menus alike: each pops the front, so the
    // script must queue answers in the order the prompts will come.
    std::deque<QString> answers;
    // Each entry is one "dialog" line's FIELD=VALUE pairs, taken by the next dialog whatever its
    // caption.
    std::deque<std::map<QString, QString>> dialogs;
    QString unanswered;   // the first prompt of the line that found no answer

    // A miss still returns the buttons' default answer, so the operation runs on and Line fails
    // the script afterwards.
    PromptAnswer Message(const QString& text, const QString&, PromptIcon, PromptButtons buttons) override
    {
        if (answers.empty()) {
            Miss(text);
            return DefaultAnswer(buttons);
        }
        // Answers are matched ignoring case, so "YES" and "Yes" both mean Yes.
        const QString a = answers.front().toLower();
        answers.pop_front();
        static const std::map<QString, PromptAnswer> kNames = {
            {QStringLiteral("yes"), PromptAnswer::Yes}, {QStringLiteral("no"), PromptAnswer::No},
            {QStringLiteral("cancel"), PromptAnswer::Cancel}, {QStringLiteral("ok"), PromptAnswer::Ok}};
        const auto it = kNames.find(a);
        // A text answer, meant for an input prompt, is used up here and recorded as a miss.
        if (it == kNames.end()) {
            Miss(QStringLiteral("%1 (answered with text \"%2\")").arg(text, a));
            return DefaultAnswer(buttons);
        }
        return it->second;
    }
    std::optional<QString> Input(const InputRequest& request) override
    {
        if (answers.empty()) {
            // The label names the missing answer, or the caption when the label is empty.
            Miss(request.label.isEmpty() ? request.caption : request.label);
            return std::nullopt;
        }
        QString text = answers.front();
        answers.pop_front();
        // "cancel" in any letter case cancels, so that word cannot be given as input text.
        if (text.compare(QStringLiteral("cancel"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        return text;
    }

    // A context menu takes the next answer as the text of its item ("&"
    // marks aside), or cancel.
    std::optional<int> Menu(const QStringList& items)
    {
        // Empty items are neither listed nor matched, but the returned index counts them. With
        // items "剪切(&T)", "" and "删除(&D)", the answer "删除" returns 2.
        QStringList shown;
        for (const QString& item : items)
            if (!item.isEmpty())
                shown << item;
        if (answers.empty()) {
            Miss(QStringLiteral("context menu: %1").arg(shown.join(QStringLiteral(", "))));
            return std::nullopt;
        }
        const QString wanted = answers.front();
        answers.pop_front();
        if (wanted.compare(QStringLiteral("cancel"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        // "删除(&D)" answers to "删除(&D)", "删除(D)" and "删除"; "..." may go.
        const auto plain = [](QString text) {
            static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
            text.remove(mnemonic).remove(QLatin1Char('&'));
            if (text.endsWith(QLatin1String("...")))
                text.chop(3);
            return text.trimmed();
        };
        for (qsizetype i = 0; i < items.size(); ++i)
            if (!items[i].isEmpty() && (items[i] == wanted || plain(items[i]) == plain(wanted)))
                return int(i);
        Miss(QStringLiteral("context menu has no item \"%1\": %2").arg(wanted, shown.join(QStringLiteral(", "))));
        return std::nullopt;
    }

    // File paths come from a "dialog path=..." line; a cancelled dialog or an empty path is no
    // path.
    std::optional<QString> GetOpenPath(const QString&) override { return Path(QStringLiteral("打开")); }
    std::optional<QString> GetSavePath(const QString&, const QString&) override { return Path(QStringLiteral("另存为")); }
    DialogResult RunSetPassword(SetPasswordData& data) override
    {
        return Run(data.caption, {{QStringLiteral("password"), &data.password}});
    }
    // The type goes through the dialog as text and is read back with toInt.
    DialogResult RunProtect(ProtectData& data) override
    {
        QString type = QString::number(data.type);
        const DialogResult r = Run(QStringLiteral("保护文档"), {{QStringLiteral("type"), &type},
                                                                {QStringLiteral("newPassword"), &data.newPassword},
                                                                {QStringLiteral("confirmPassword"), &data.confirmPassword}});
        data.type = type.toInt();
        return r;
    }
    DialogResult RunDocInfo(DocInfoData& data) override
    {
        return Run(QStringLiteral("文件信息"), {{QStringLiteral("title"), &data.title},
                                                {QStringLiteral("author"), &data.author},
                                                {QStringLiteral("company"), &data.company},
                                                {QStringLiteral("keywords"), &data.keywords},
                                                {QStringLiteral("comment"), &data.comment},
                                                {QStringLiteral("category"), &data.category}});
    }

    bool RunSplitCell(SplitCellDialogData& data) override
    {
        return RunNumbers(QStringLiteral("分解表元"), {{QStringLiteral("rows"), &data.rows},
                                                       {QStringLiteral("columns"), &data.columns}});
    }
    bool RunTableFormat(TableFormatDialogData& data) override
    {
        return RunNumbers(QStringLiteral("表格外观格式"), {{QStringLiteral("format"), &data.format}});
    }
    // The separators flag travels as 0 or 1 because RunNumbers deals only in ints; any nonzero
    // number reads back as true.
    bool RunCellValuePage(CellValuePageData& data) override
    {
        int separators = data.separators ? 1 : 0;
        const bool ok = RunNumbers(QStringLiteral("数字"), {{QStringLiteral("category"), &data.category},
                                                           {QStringLiteral("places"), &data.places},
                                                           {QStringLiteral("separators"), &separators},
                                                           {QStringLiteral("negative"), &data.negative},
                                                           {QStringLiteral("symbol"), &data.symbol},
                                                           {QStringLiteral("special"), &data.special}});
        data.separators = separators != 0;
        return ok;
    }

    // "页面设置" in whole millimetres: a paper row chosen by "paper" sets the
    // size, a changed width or height makes the paper "自定义"; a value the
    // dialog refuses fails the line with its range message.
    bool RunPageSetup(PageSetupData& data) override
    {
        // The values as shown, used to tell which of paper or size the script changed.
        const PageSetupData shown = data;
        int rules = data.drawRules ? 1 : 0;
        if (!RunNumbers(QStringLiteral("页面设置"),
                        {{QStringLiteral("paper"), &data.paperRow}, {QStringLiteral("width"), &data.widthMm},
                         {QStringLiteral("height"), &data.heightMm}, {QStringLiteral("orientation"), &data.orientation},
                         {QStringLiteral("top"), &data.topMm}, {QStringLiteral("bottom"), &data.bottomMm},
                         {QStringLiteral("left"), &data.leftMm}, {QStringLiteral("right"), &data.rightMm},
                         {QStringLiteral("header"), &data.headerMm}, {QStringLiteral("footer"), &data.footerMm},
                         {QStringLiteral("columns"), &data.columns}, {QStringLiteral("gap"), &data.gapMm},
                         {QStringLiteral("rules"), &rules}}))
            return false;
        data.drawRules = rules != 0;
        // A changed paper row wins: ChoosePaper is applied even if width or height were also
        // given. Only when the row stays does a changed size go through SetSize.
        if (data.paperRow != shown.paperRow)
            data.ChoosePaper(data.paperRow);
        else if (data.widthMm != shown.widthMm || data.heightMm != shown.heightMm)
            data.SetSize(data.widthMm, data.heightMm);
        // The refusal text of Check becomes the line's failure, and the dialog counts as not
        // accepted.
        if (const std::optional<QString> refused = data.Check()) {
            Miss(QStringLiteral("页面设置: %1").arg(*refused));
            return false;
        }
        return true;
    }
    bool RunPrintSettings(PrintSettingsData& data) override
    {
        // The four flags become ints so RunNumbers can fill them; nonzero reads back as true.
        int flags[4] = {data.mirror, data.selectedOnly, data.monochrome, data.pageBackground};
        int big = 0;
        if (!RunNumbers(QStringLiteral("打印参数设置"),
                        {{QStringLiteral("mirror"), &flags[0]}, {QStringLiteral("selected"), &flags[1]},
                         {QStringLiteral("monochrome"), &flags[2]}, {QStringLiteral("background"), &flags[3]},
                         {QStringLiteral("percent"), &data.percent}, {QStringLiteral("fitpaper"), &data.paperEntry},
                         {QStringLiteral("bigpage"), &big}}))
            return false;
        data.mirror = flags[0] != 0;
        data.selectedOnly = flags[1] != 0;
        data.monochrome = flags[2] != 0;
        data.pageBackground = flags[3] != 0;
        // The same rule the PDF output uses: a fit-paper entry above 0 means scaling by paper.
        data.scaleBy = data.paperEntry > 0 ? PrintSettingsData::ScaleBy::Paper : PrintSettingsData::ScaleBy::Percent;
        data.bigPageRequest = big != 0;
        return true;
    }
    bool RunBigPage(BigPageData& data) override
    {
        return RunNumbers(QStringLiteral("特大页面打印"),
                          {{QStringLiteral("mode"), &data.mode}, {QStringLiteral("across"), &data.across},
                           {QStringLiteral("down"), &data.down}, {QStringLiteral("percent"), &data.percent},
                           {QStringLiteral("basis"), &data.basis}});
    }
    bool RunPrintDialog(PrintRange& range) override
    {
        int collate = range.collate ? 1 : 0;
        const bool ok = RunNumbers(QStringLiteral("打印"),
                                   {{QStringLiteral("from"), &range.from}, {QStringLiteral("to"), &range.to},
                                    {QStringLiteral("copies"), &range.copies}, {QStringLiteral("collate"), &collate}});
        range.collate = collate != 0;
        return ok;
    }
    // Printer setup cannot be answered by a script; reaching it fails the line.
    bool RunPrinterSetup(QWidget*) override
    {
        Miss(QStringLiteral("设置打印机"));
        return false;
    }
    // No progress window is shown during a scripted print.
    std::unique_ptr<PrintProgress> MakeProgress(QWidget*) override { return nullptr; }
    bool RunPageNumber(PageNumberDialogData& data) override
    {
        int first = data.numberFirstPage, total = data.showTotal;
        if (!RunNumbers(QStringLiteral("页号"),
                        {{QStringLiteral("format"), &data.format}, {QStringLiteral("position"), &data.position},
                         {QStringLiteral("first"), &data.firstNumber}, {QStringLiteral("numberFirst"), &first},
                         {QStringLiteral("total"), &total}}))
            return false;
        data.numberFirstPage = first != 0;
        data.showTotal = total != 0;
        return true;
    }
    DialogResult RunWatermark(WatermarkDialogData& data) override
    {
        // The size travels as the dialog's index, via SizeIndex and PickSize, and the horizontal
        // flag as 0 or 1.
        QString size = QString::number(data.SizeIndex()), horizontal = QString::number(int(data.horizontal));
        const DialogResult r = Run(QStringLiteral("水印"), {{QStringLiteral("text"), &data.text},
                                                            {QStringLiteral("face"), &data.face},
                                                            {QStringLiteral("size"), &size},
                                                            {QStringLiteral("horizontal"), &horizontal}});
        // These are read back whatever the result, so even a cancelled or cleared dialog writes
        // the shown values back.
        data.PickSize(Number(size));
        data.horizontal = Number(horizontal) != 0;
        return r;
    }
    std::optional<QString> GetPicturePath() override { return Path(QStringLiteral("插入图片")); }
    // "文字框属性": the page applied, millimetres, colours as numbers
    // (0x00BBGGRR), the flags 0 or 1 and the four sides as "LTRB" flags.
    bool RunTextFrameSheet(TextFrameSheetData& data) override
    {
        QString left = QString::number(data.left), top = QString::number(data.top);
        QString width = QString::number(data.width), height = QString::number(data.height);
        QString name = data.name.ToQString(), menu = data.inputMenu.ToQString();
        // Each side is 0 or 1, so left, right and bottom on give "1011".
        QString sides = QStringLiteral("%1%2%3%4").arg(data.sides.left).arg(data.sides.top).arg(data.sides.right).arg(
            data.sides.bottom);
        // Colours travel as plain numbers, 0x00BBGGRR, and are cast back to uint32_t below.
        int transparent = data.transparent, ruled = data.ruledLines, protect = data.protect, noPrint = data.noPrint,
            replaces = data.inputReplaces, borderColor = int(data.borderColor), fillColor = int(data.fillColor),
            hatchColor = int(data.hatchColor), ruledColor = int(data.ruledLineColor);
        std::map<QString, int*> numbers = {
            {QStringLiteral("page"), &data.page}, {QStringLiteral("border"), &data.borderStyle},
            {QStringLiteral("borderColor"), &borderColor}, {QStringLiteral("transparent"), &transparent},
            {QStringLiteral("fillColor"), &fillColor}, {QStringLiteral("picture"), &data.pictureMode},
            {QStringLiteral("hatch"), &data.hatchStyle}, {QStringLiteral("hatchColor"), &hatchColor},
            {QStringLiteral("ruled"), &ruled}, {QStringLiteral("ruledColor"), &ruledColor},
            {QStringLiteral("protect"), &protect}, {QStringLiteral("noPrint"), &noPrint},
            {QStringLiteral("replaces"), &replaces}};
        // Number fields are turned into text so one dialog entry can fill them beside the text
        // fields.
        std::map<QString, QString> texts;
        for (const auto& [field, value] : numbers)
            texts[field] = QString::number(*value);
        std::map<QString, QString*> fields = {
            {QStringLiteral("left"), &left}, {QStringLiteral("top"), &top}, {QStringLiteral("width"), &width},
            {QStringLiteral("height"), &height}, {QStringLiteral("name"), &name}, {QStringLiteral("sides"), &sides},
            {QStringLiteral("inputMenu"), &menu}};
        // The texts map is not modified after this, so the pointers taken into it stay valid
        // through Run.
        for (auto& [field, text] : texts)
            fields[field] = &text;
        // Cancel and clear both leave `data` untouched.
        if (Run(QStringLiteral("文字框属性"), fields) != DialogResult::Ok)
            return false;
        for (const auto& [field, value] : numbers)
            *value = Number(texts[field]);
        data.left = Millimetres(left);
        data.top = Millimetres(top);
        data.width = Millimetres(width);
        data.height = Millimetres(height);
        data.name = GbkString::FromQString(name);
        data.inputMenu = GbkString::FromQString(menu);
        if (sides.size() != 4)
            Fail(QStringLiteral("sides: four flags, as 1011, not %1").arg(sides));
        // Any character other than "0" turns a side on.
        data.sides = {sides[0] != u'0', sides[1] != u'0', sides[2] != u'0', sides[3] != u'0'};
        data.transparent = transparent != 0;
        data.ruledLines = ruled != 0;
        data.protect = protect != 0;
        data.noPrint = noPrint != 0;
        data.inputReplaces = replaces != 0;
        data.borderColor = uint32_t(borderColor);
        data.fillColor = uint32_t(fillColor);
        data.hatchColor = uint32_t(hatchColor);
        data.ruledLineColor = uint32_t(ruledColor);
        // A non-empty text from Check is the refusal; it fails the line with the dialog's caption.
        if (const QString refused = data.Check(); !refused.isEmpty()) {
            Miss(QStringLiteral("文字框属性: %1").arg(refused));
            return false;
        }
        return true;
    }

private:
    // A dialog of whole numbers: the fields as texts, read back as numbers.
    static double Millimetres(const QString& text)
    {
        bool ok = false;
        const double mm = text.toDouble(&ok);
        if (!ok)
            Fail(QStringLiteral("not a number: %1").arg(text));
        return mm;
    }
    // Fills int fields through the same text-based Run. The ints are written only when the dialog
    // was accepted, and a value that is no number then fails the line.
    bool RunNumbers(const QString& caption, const std::map<QString, int*>& numbers)
    {
        std::map<QString, QString> texts;
        for (const auto& [name, value] : numbers)
            texts[name] = QString::number(*value);
        std::map<QString, QString*> fields;
        for (auto& [name, text] : texts)
            fields[name] = &text;
        if (Run(caption, fields) != DialogResult::Ok)
            return false;
        for (const auto& [name, value] : numbers)
            *value = Number(texts[name]);
        return true;
    }
    // Only the first miss of a line is kept, so the reported reason is the first prompt that went
    // unanswered.
    void Miss(const QString& text)
    {
        if (unanswered.isEmpty())
            unanswered = text.isEmpty() ? QStringLiteral("a prompt without text") : text;
    }
    // "日期和时间": the form chosen, counted from 1.
    bool DateTime(DateTimeData& data)
    {
        // The dialog counts forms from 1 and `chosen` from 0, so form=3 gives chosen 2.
        QString form = QString::number(data.chosen + 1);
        if (Run(QStringLiteral("日期和时间"), {{QStringLiteral("form"), &form}}) != DialogResult::Ok)
            return false;
        data.chosen = Number(form) - 1;
        return true;
    }
    std::optional<QString> Path(const QString& caption)
    {
        QString path;
        if (Run(caption, {{QStringLiteral("path"), &path}}) != DialogResult::Ok || path.isEmpty())
            return std::nullopt;
        return path;
    }
    // Fills the named fields from the next queued dialog; "result" is ok,
    // cancel or clear.
    DialogResult Run(const QString& caption, const std::map<QString, QString*>& fields)
    {
        if (dialogs.empty()) {
            Miss(QStringLiteral("dialog \"%1\"").arg(caption));
            return DialogResult::Cancel;
        }
        const std::map<QString, QString> given = dialogs.front();
        dialogs.pop_front();
        DialogResult result = DialogResult::Ok;
        for (const auto& [name, value] : given) {
            if (name == QLatin1String("result")) {
                result = value == QLatin1String("cancel") ? DialogResult::Cancel
                         : value == QLatin1String("clear") ? DialogResult::Clear
                                                           : DialogResult::Ok;
            } else if (const auto it = fields.find(name); it != fields.end()) {
                *it->second = value;
            } else {
                Miss(QStringLiteral("dialog \"%1\" has no field %2").arg(caption, name));
                return DialogResult::Cancel;
            }
        }
        return result;
    }

    // The prompt service in place before this object, put back by the destructor.
    PromptService* previous_;
};

// ------------------------------------------------------------------ operations by name

// Arguments are read into values; an operation taking a reference gets one
// to the value.
template <class T> std::decay_t<T> ParseArg(const QString& s)
{
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, int>) {
        return Number(s);
    } else if constexpr (std::is_same_v<V, bool>) {
        if (s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s == QLatin1String("0") || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        Fail(QStringLiteral("not a truth value: %1").arg(s));
    } else if constexpr (std::is_same_v<V, QString>) {
        return s;
    } else if constexpr (std::is_same_v<V, std::optional<QString>>) {
        return std::optional<QString>(s);
    } else {
        static_assert(sizeof(V) == 0, "argument type without a script form");
    }
}

// One overload per result type the listed operations return; a new operation with another result
// type needs its own.
QJsonValue ToJson(bool v) { return v; }
QJsonValue ToJson(int v) { return v; }
QJsonValue ToJson(const QString& v) { return v; }
QJsonValue ToJson(const QStringList& v) { return QJsonArray::fromStringList(v); }

using OpCall = std::function<QJsonValue(ComponentInterface&, const QStringList&)>;

// The argument count must match exactly. The parsed values live in a tuple of decayed types, so
// reference parameters bind to those values. An operation with (int, bool) given "3" and "true" is
// called with 3 and true. A void result prints as JSON null.
template <class R, class Fn, class... A>
OpCall Bind(Fn fn)
{
    return [fn](ComponentInterface& c, const QStringList& args) -> QJsonValue {
        if (args.size() != qsizetype(sizeof...(A)))
            Fail(QStringLiteral("takes %1 argument(s)").arg(sizeof...(A)));
        return [&]<std::size_t... I>(std::index_sequence<I...>) -> QJsonValue {
            // The braced initializer parses the arguments left to right, so the first bad word is
            // the one reported.
            std::tuple<std::decay_t<A>...> values{ParseArg<A>(args[qsizetype(I)])...};
            if constexpr (std::is_void_v<R>) {
                (c.*fn)(std::get<I>(values)...);
                return QJsonValue();
            } else {
                return ToJson((c.*fn)(std::get<I>(values)...));
            }
        }(std::index_sequence_for<A...>{});
    };
}
// The two overloads accept both non-const and const member functions.
template <class R, class... A> OpCall MakeOp(R (ComponentInterface::*fn)(A...)) { return Bind<R, decltype(fn), A...>(fn); }
template <class R, class... A> OpCall MakeOp(R (ComponentInterface::*fn)(A...) const)
{
    return Bind<R, decltype(fn), A...>(fn);
}

// The script name is the member's own name, matched exactly and with letter case, as in "op
// GetPageCount".
#define LANMO_OP(name) {QStringLiteral(#name), MakeOp(&ComponentInterface::name)}

const std::map<QString, OpCall>& Operations()
{
    // Built once on first use and shared by every later "op" line.
    static const std::map<QString, OpCall> table = {
        LANMO_OP(FitTextFrameHeight), LANMO_OP(SetFitTextFrameHeight), LANMO_OP(ContextMenuMode),
        LANMO_OP(SetContextMenuMode), LANMO_OP(WorkFormTabMenu), LANMO_OP(SetWorkFormTabMenu),
        LANMO_OP(HorizontalRuler), LANMO_OP(SetHorizontalRuler), LANMO_OP(VerticalRuler),
        LANMO_OP(SetVerticalRuler), LANMO_OP(OwnPrintDialog), LANMO_OP(SetOwnPrintDialog),
        LANMO_OP(OpenDocument), LANMO_OP(SaveDocument), LANMO_OP(NewDocument), LANMO_OP(SaveDocumentAs),
        LANMO_OP(SaveToFtp), LANMO_OP(IsModified), LANMO_OP(GetDocumentPath), LANMO_OP(ProtectDocument),
        LANMO_OP(SetFilePassword), LANMO_OP(GetPageCount), LANMO_OP(ExportPageImage), LANMO_OP(SetPageBackground),
        LANMO_OP(PageSetup), LANMO_OP(Print), LANMO_OP(PrintPreview), LANMO_OP(PrinterSetup), LANMO_OP(Undo),
        LANMO_OP(Redo), LANMO_OP(Cut), LANMO_OP(Copy), LANMO_OP(Paste), LANMO_OP(Delete), LANMO_OP(SelectAll),
        LANMO_OP(Find), LANMO_OP(Replace), LANMO_OP(GetZoom), LANMO_OP(SetZoom), LANMO_OP(InsertObject),
        LANMO_OP(InsertPictureFile), LANMO_OP(InsertDateTime), LANMO_OP(InsertPageNumber), LANMO_OP(InsertSymbol),
        LANMO_OP(EditHeader), LANMO_OP(EditFooter), LANMO_OP(AddBlankPage), LANMO_OP(DeletePage),
        LANMO_OP(DeleteTrailingEmptyPages), LANMO_OP(FillData), LANMO_OP(InsertWorksheet), LANMO_OP(PasteWorksheet),
        LANMO_OP(CopyWorksheet), LANMO_OP(DeleteWorksheet), LANMO_OP(RenameWorksheet), LANMO_OP(GetObjectKind),
        LANMO_OP(HasSelection), LANMO_OP(HasTwoSelected), LANMO_OP(HasThreeSelected), LANMO_OP(CanBringForward),
        LANMO_OP(CanSendToBack), LANMO_OP(CanSendBackward), LANMO_OP(AlignLeft), LANMO_OP(AlignRight),
        LANMO_OP(AlignTop), LANMO_OP(AlignBottom), LANMO_OP(AlignCenterHorizontal), LANMO_OP(AlignCenterVertical),
        LANMO_OP(SameWidth), LANMO_OP(SameHeight), LANMO_OP(SameSize), LANMO_OP(SpaceEvenlyHorizontal),
        LANMO_OP(SpaceEvenlyVertical), LANMO_OP(BringToTop), LANMO_OP(SendToBottom), LANMO_OP(BringForward),
        LANMO_OP(SendBackward), LANMO_OP(Group), LANMO_OP(Ungroup), LANMO_OP(LockSelection),
        LANMO_OP(LockSelectionAbsolutely), LANMO_OP(ShowObjectProperties), LANMO_OP(DrawTable),
        LANMO_OP(EraseTableLines), LANMO_OP(MergeCells), LANMO_OP(SplitCell), LANMO_OP(SplitTableHorizontal),
        LANMO_OP(SplitTableVertical), LANMO_OP(MergeTablesHorizontal), LANMO_OP(MergeTablesVertical),
        LANMO_OP(InsertRow), LANMO_OP(InsertColumn), LANMO_OP(DeleteRow), LANMO_OP(DeleteColumn),
        LANMO_OP(EqualRowHeights), LANMO_OP(EqualColumnWidths), LANMO_OP(TableAppearance),
        LANMO_OP(InsertCellComment), LANMO_OP(SetCellVerticalAlignment), LANMO_OP(Sort), LANMO_OP(FillCells),
        LANMO_OP(ShowFillSequence), LANMO_OP(InputFormula), LANMO_OP(SetFieldNames), LANMO_OP(GetFieldValue),
        LANMO_OP(SetFieldValue), LANMO_OP(MarkField), LANMO_OP(CanMergeCells), LANMO_OP(CanSplitCell),
        LANMO_OP(CanSplitTableHorizontal), LANMO_OP(CanSplitTableVertical), LANMO_OP(CanMergeTablesHorizontal),
        LANMO_OP(CanMergeTablesVertical), LANMO_OP(CanDeleteRow), LANMO_OP(CanDeleteColumn), LANMO_OP(CanEqualize),
        LANMO_OP(CanFillCells), LANMO_OP(SetTextColor), LANMO_OP(GetCharShading), LANMO_OP(SetCharShading),
        LANMO_OP(GrowFont), LANMO_OP(ShrinkFont), LANMO_OP(GetParagraphAlignment), LANMO_OP(SetParagraphAlignment),
        LANMO_OP(GetFirstLineIndent), LANMO_OP(SetFirstLineIndent), LANMO_OP(GetScript), LANMO_OP(SetScript),
        LANMO_OP(FontDialog), LANMO_OP(ParagraphDialog), LANMO_OP(GetFontNames), LANMO_OP(IsMarkingRevisions),
        LANMO_OP(SetMarkingRevisions), LANMO_OP(ApplyRevisionMarkingOff), LANMO_OP(AcceptRejectRevisions),
    };
    return table;
}

#undef LANMO_OP

// ------------------------------------------------------------------ the runner

const std::map<QString, int>& KeyNames()
{
    // Key names are lower case; "key" lowercases its word before the lookup. Both "enter" and
    // "return" give Return.
    static const std::map<QString, int> names = [] {
        std::map<QString, int> m = {
            {QStringLiteral("left"), Qt::Key_Left},       {QStringLiteral("right"), Qt::Key_Right},
            {QStringLiteral("up"), Qt::Key_Up},           {QStringLiteral("down"), Qt::Key_Down},
            {QStringLiteral("home"), Qt::Key_Home},       {QStringLiteral("end"), Qt::Key_End},
            {QStringLiteral("pageup"), Qt::Key_PageUp},   {QStringLiteral("pagedown"), Qt::Key_PageDown},
            {QStringLiteral("delete"), Qt::Key_Delete},   {QStringLiteral("backspace"), Qt::Key_Backspace},
            {QStringLiteral("enter"), Qt::Key_Return},    {QStringLiteral("return"), Qt::Key_Return},
            {QStringLiteral("escape"), Qt::Key_Escape},   {QStringLiteral("tab"), Qt::Key_Tab},
            {QStringLiteral("space"), Qt::Key_Space},
        };
        // Adds the single letters a to z, the digits 0 to 9, and f1 to f12, counted up from Key_A,
        // Key_0 and Key_F1.
        for (char c = 'a'; c <= 'z'; ++c)
            m[QString(QLatin1Char(c))] = Qt::Key_A + (c - 'a');
        for (char c = '0'; c <= '9'; ++c)
            m[QString(QLatin1Char(c))] = Qt::Key_0 + (c - '0');
        for (int f = 1; f <= 12; ++f)
            m[QStringLiteral("f%1").arg(f)] = Qt::Key_F1 + (f - 1);
        return m;
    }();
    return names;
}

class ScriptRunner {
public:
    // The members answers_ and control_ are declared in that order, so the answers exist before
    // the control is built and outlive its destruction.
    explicit ScriptRunner(std::FILE* out) : out_(out)
    {
        // The control as the editor shows it: its frame, its tabs and the
        // page view of the shown work form.
        control_.Session().SetDialogs(&answers_);
        // The menu position is ignored; the item is chosen by the next queued answer.
        control_.Frame().SetMenuChooser([this](const QStringList& items, QPoint) { return answers_.Menu(items); });
        // The host's side of a formula's field-value request (GETSUBFIELDVALUE):
        // the answer the script set with "field-answer".
        control_.SetEventHandler([this](const ComponentEvent& e) {
            // Only a CellClicked event with text1 "GetFieldValue" is answered, with whatever
            // "field-answer" last set; before that the answer is an empty string.
            if (e.id == ComponentEventId::CellClicked && e.text1 == QLatin1String("GetFieldValue"))
                control_.SetFieldValueAnswer(fieldAnswer_);
        });
        // A real size and showing the control give the views geometry before processEvents runs,
        // so page and window coordinates hold from the first line on.
        control_.resize(1000, 800);
        control_.show();
        QApplication::processEvents();
    }

    void Line(const QStringList& w)
    {
        // The miss slot is cleared first, so a miss is charged to the line whose operation raised
        // it.
        answers_.unanswered.clear();
        Dispatch(w);
        // Checked after Dispatch returns, so the operation's cautious default has already been
        // applied when the line fails.
        if (!answers_.unanswered.isEmpty())
            Fail(answers_.unanswered);
    }

private:
    // The page view the frame shows now (a new or opened document, or
    // another work form, may have replaced it).
    CTableView& View() const { return *control_.Frame().ActiveView(); }
    void Show(int index)
    {
        // The index counts from 0, while the error reports the number the script used, counted
        // from 1.
        if (index < 0 || index >= control_.Session().Data().GetWorkFormCount() ||
            !control_.Frame().SwitchView(index))
            Fail(QStringLiteral("no work form %1").arg(index + 1));
        QApplication::processEvents();
    }
    static void Need(const QStringList& w, qsizetype least, qsizetype most)
    {
        // Counts only the words after the command word.
        const qsizetype n = w.size() - 1;
        if (n < least || n > most)
            Fail(QStringLiteral("%1: wrong number of arguments").arg(w[0]));
    }
    Qt::KeyboardModifiers Modifiers(const QStringList& w, qsizetype from) const
    {
        Qt::KeyboardModifiers mods;
        // Every word from `from` on must be shift or ctrl, so any extra word after a click's
        // coordinates fails the line.
        for (qsizetype i = from; i < w.size(); ++i) {
            if (w[i] == QLatin1String("shift"))
                mods |= Qt::ShiftModifier;
            else if (w[i] == QLatin1String("ctrl"))
                mods |= Qt::ControlModifier;
            else
                Fail(QStringLiteral("unknown modifier %1").arg(w[i]));
        }
        return mods;
    }
    QPointF WindowPoint(const QString& x, const QString& y) const
    {
        // Script coordinates are in 0.1 mm on the current page, so "click 300 300" is 30 mm right
        // and 30 mm down from the page origin, converted by the view to window pixels.
        const Point p = View().PageToWindow({Number(x), Number(y)});
        return QPointF(p.x, p.y);
    }
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods)
    {
        // Mouse events go synchronously to the viewport, which takes the clicks.
        QWidget* target = View().viewport();
        QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, mods);
        QApplication::sendEvent(target, &event);
    }
    void Print(const QJsonObject& object)
    {
        // One compact JSON object per line, so each "op" prints exactly one output line.
        const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(line.constData(), 1, std::size_t(line.size()), out_);
    }

    void Dispatch(const QStringList& w)
    {
        const QString& c = w[0];
        DocumentSession& session = control_.Session();
        if (c == QLatin1String("new")) {
            Need(w, 0, 0);
            control_.NewDocument();
            QApplication::processEvents();
        } else if (c == QLatin1String("open")) {
            Need(w, 1, 2);
            const bool withPassword = w.size() == 3;
            // Without a password on the line, one is taken from the queued answers when the open
            // asks for it, as example 4 shows.
            if (!control_.OpenDocument(w[1], withPassword ? w[2] : QString(), false, !withPassword))
                Fail(session.ErrorText().isEmpty() ? QStringLiteral("cannot open %1").arg(w[1]) : session.ErrorText());
            QApplication::processEvents();
        } else if (c == QLatin1String("save")) {
            Need(w, 1, 1);
            if (!control_.SaveDocument(w[1]))
                Fail(QStringLiteral("cannot save %1").arg(w[1]));
        } else if (c == QLatin1String("export")) {
            Export(w);
        } else if (c == QLatin1String("op")) {
            if (w.size() < 2)
                Fail(QStringLiteral("op: no operation named"));
            const auto it = Operations().find(w[1]);
            if (it == Operations().end())
                Fail(QStringLiteral("op: no operation %1").arg(w[1]));
            QJsonValue result;
            try {
                // Argument errors raised while parsing are caught here and re-raised with "op
                // NAME:" in front; misses recorded during the call are reported afterwards by
                // Line.
                result = it->second(control_, w.mid(2));
            } catch (const ScriptError& e) {
                Fail(QStringLiteral("op %1: %2").arg(w[1], e.reason));
            }
            Print({{QStringLiteral("op"), w[1]}, {QStringLiteral("result"), result}});
        } else if (c == QLatin1String("command")) {
            Need(w, 1, 1);
            const int id = Number(w[1]);
            const ViewCommand* command = FindViewCommand(id);
            if (!command)
                Fail(QStringLiteral("command %1 is not a command number").arg(id));
            // A known command number that is not implemented names what it waits for instead of
            // failing silently.
            if (!command->IsBuilt())
                Fail(QStringLiteral("command %1 is not built yet (waits for %2)").arg(id).arg(QString::fromUtf8(command->waitsFor)));
            if (!View().RunCommand(id))
                Fail(QStringLiteral("command %1 is disabled").arg(id));
        } else if (c == QLatin1String("click") || c == QLatin1String("dblclick") || c == QLatin1String("rclick")) {
            const bool click = c == QLatin1String("click");
            // Only click takes modifiers; dblclick and rclick take just the two coordinates.
            Need(w, 2, click ? 4 : 2);
            const QPointF at = WindowPoint(w[1], w[2]);
            const Qt::KeyboardModifiers mods = Modifiers(w, 3);
            const Qt::MouseButton button = c == QLatin1String("rclick") ? Qt::RightButton : Qt::LeftButton;
            // Press then release. A double click adds the double-click event and a second release,
            // the order a real double click arrives in.
            Mouse(QEvent::MouseButtonPress, at, button, button, mods);
            Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton, mods);
            if (c == QLatin1String("dblclick")) {
                Mouse(QEvent::MouseButtonDblClick, at, button, button, mods);
                Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton, mods);
            }
        } else if (c == QLatin1String("drag")) {
            Need(w, 4, 6);
            const QPointF from = WindowPoint(w[1], w[2]);
            const QPointF to = WindowPoint(w[3], w[4]);
            const Qt::KeyboardModifiers mods = Modifiers(w, 5);
            Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
            // The drag moves in four equal steps with the left button held: from (0,0) to (100,40)
            // it passes (25,10), (50,20), (75,30) and (100,40).
            for (int step = 1; step <= 4; ++step)
                Mouse(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton, mods);
            Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
        } else if (c == QLatin1String("move")) {
            Need(w, 2, 2);
            Mouse(QEvent::MouseMove, WindowPoint(w[1], w[2]), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        } else if (c == QLatin1String("key")) {
            Need(w, 1, 3);
            const auto it = KeyNames().find(w[1].toLower());
            if (it == KeyNames().end())
                Fail(QStringLiteral("unknown key %1").arg(w[1]));
            const Qt::KeyboardModifiers mods = Modifiers(w, 2);
            QString text;
            // Letters and digits carry their text unless ctrl is held, and shift upper-cases
            // letters while digits stay as they are. Space carries " ", and the other named keys
            // carry no text.
            if (it->first.size() == 1 && !(mods & Qt::ControlModifier))
                text = (mods & Qt::ShiftModifier) ? it->first.toUpper() : it->first;
            else if (it->second == Qt::Key_Space)
                text = QStringLiteral(" ");
            QKeyEvent press(QEvent::KeyPress, it->second, mods, text);
            // Key events go to the view itself, unlike mouse events, which go to its viewport.
            QApplication::sendEvent(&View(), &press);
            QKeyEvent release(QEvent::KeyRelease, it->second, mods, text);
            QApplication::sendEvent(&View(), &release);
        } else if (c == QLatin1String("type")) {
            Need(w, 1, 1);
            QInputMethodEvent event;
            // The whole text arrives as one committed input-method string with no composition, so
            // any characters, Chinese included, go in at once.
            event.setCommitString(w[1]);
            QApplication::sendEvent(&View(), &event);
        } else if (c == QLatin1String("answer")) {
            Need(w, 1, 1);
            // Only queued here; it is used up by the next prompt or menu that comes.
            answers_.answers.push_back(w[1]);
        } else if (c == QLatin1String("field-answer")) {
            Need(w, 1, 1);
            // Stays in force for every later field-value request until another "field-answer" line
            // replaces it.
            fieldAnswer_ = w[1];
        } else if (c == QLatin1String("record-condition")) {
            Need(w, 1, 1);
            control_.SetRecordCondition(w[1]);
        } else if (c == QLatin1String("dialog")) {
            // A bare "dialog" still queues an empty entry, which accepts the next dialog with its
            // shown values.
            std::map<QString, QString> fields;
            for (qsizetype i = 1; i < w.size(); ++i) {
                // Splits at the first "=", so values may hold "="; "=x" and a word without "=" are
                // refused. A repeated field keeps its last value.
                const qsizetype eq = w[i].indexOf(QLatin1Char('='));
                if (eq <= 0)
                    Fail(QStringLiteral("dialog: expected FIELD=VALUE, not %1").arg(w[i]));
                fields[w[i].left(eq)] = w[i].mid(eq + 1);
            }
            answers_.dialogs.push_back(std::move(fields));
        } else if (c == QLatin1String("setting")) {
            Need(w, 2, 2);
            // Written to the profile's "Settings" section; the view then reloads its settings so
            // the change takes effect at once.
            if (!Profile::Instance().WriteString(Gbk("Settings"), GbkString::FromQString(w[1]),
                                                 GbkString::FromQString(w[2])))
                Fail(QStringLiteral("cannot write the setting %1").arg(w[1]));
            View().ReloadSettings();
        } else if (c == QLatin1String("page")) {
            Need(w, 1, 1);
            // Pages count from 1 in the script. The view scrolls to just above the page's top on
            // the desk, so the page is in view for clicks that follow.
            const int page = Number(w[1]) - 1;
            if (page < 0 || page >= View().WorkForm()->GetPageCount())
                Fail(QStringLiteral("no page %1").arg(page + 1));
            View().SetCurrentPage(page);
            View().ScrollTo(View().PageDeskRect(page).top - 3);
        } else if (c == QLatin1String("workform")) {
            Need(w, 1, 1);
            bool isNumber = false;
            // A number picks by position from 1, so "workform 0" fails as "no work form 0"; any
            // other word is taken as a name.
            const int index = w[1].toInt(&isNumber) - 1;
            if (isNumber)
                Show(index);
            else if (!control_.Frame().ShowWorkFormByName(w[1]))
                Fail(QStringLiteral("no work form named %1").arg(w[1]));
            QApplication::processEvents();
        } else if (c == QLatin1String("zoom")) {
            Need(w, 2, 2);
            // Both mode and value must be numbers; the view interprets them.
            View().SetZoom(Number(w[1]), Number(w[2]));
        } else if (c == QLatin1String("cell")) {
            Need(w, 3, 3);
            CTableFrame* table = View().Formulas().FindTable(GbkString::FromQString(w[1]));
            if (!table)
                Fail(QStringLiteral("no table %1").arg(w[1]));
            // A reference that does not parse, or a cell outside the table, fails the line as "no
            // cell".
            const auto ref = ParseCellRef(w[2].toStdString());
            CTableCell* cell = ref ? table->CellAt(ref->row, ref->column) : nullptr;
            if (!cell)
                Fail(QStringLiteral("no cell %1 in table %2").arg(w[2], w[1]));
            // The text is committed as if editing of the cell had just ended, so a leading "="
            // makes it a formula.
            CommitCellEdit(View(), *cell, GbkString::FromQString(w[3]));
        } else if (c == QLatin1String("dump")) {
            Need(w, 0, 1);
            if (w.size() == 2 && w[1] != QLatin1String("--layout"))
                Fail(QStringLiteral("dump: unknown option %1").arg(w[1]));
            // Only "--layout" is accepted; it adds the laid-out rows of every text.
            const QByteArray json = DocumentJsonText(session.Data(), w.size() == 2);
            std::fwrite(json.constData(), 1, std::size_t(json.size()), out_);
        } else {
            Fail(QStringLiteral("unknown command %1").arg(c));
        }
    }

    void Export(const QStringList& w)
    {
        if (w.size() < 2)
            Fail(QStringLiteral("export: no path"));
        int page = 1, scale = 100;
        bool mirror = false;
        // --page and --scale must be followed by a value; without one they count as unknown
        // options.
        for (qsizetype i = 2; i < w.size(); ++i) {
            if (w[i] == QLatin1String("--mirror"))
                mirror = true;
            else if (w[i] == QLatin1String("--page") && i + 1 < w.size())
                page = Number(w[++i]);
            else if (w[i] == QLatin1String("--scale") && i + 1 < w.size())
                scale = Number(w[++i]);
            else
                Fail(QStringLiteral("export: unknown option %1").arg(w[i]));
        }
        const QString ext = QFileInfo(w[1]).suffix().toLower();
        if (ext == QLatin1String("kwd") || ext == QLatin1String("tsl")) {
            // Saving as a document takes no page options, so any of them fails the line.
            if (mirror || page != 1 || scale != 100)
                Fail(QStringLiteral("export: page options are for pictures"));
            // The session's own answer: a file or folder already at the path
            // says nothing about whether this save wrote it.
            if (!control_.Session().SaveDocumentAs(w[1]))
                Fail(QStringLiteral("cannot write %1").arg(w[1]));
        } else if (!control_.ExportPageImage(w[1], page, scale, mirror)) {
            Fail(QStringLiteral("cannot write %1").arg(w[1]));
        }
    }

    // The output file that op results and dumps are written to.
    std::FILE* out_;
    ScriptAnswers answers_;
    QString fieldAnswer_;
    // Declared after answers_, so it is constructed after and destroyed before the answers it
    // calls into.
    Tamsel control_;
};

} // namespace

void PrintScriptHelp(std::FILE* to)
{
    std::fputs("usage: lanmo script SCRIPT\n\n", to);
    std::fputs(kScriptHelp, to);
    std::fputs("\n", to);
    std::fputs(kScriptDialogs, to);
    std::fputs("\n", to);
    std::fputs(kScriptExamples, to);
}

int RunScriptFile(const QString& path, std::FILE* out, std::FILE* err)
{
    // "--help" in the place of the script path prints the help to standard output and succeeds.
    if (path == QLatin1String("--help")) {
        PrintScriptHelp(out);
        return 0;
    }
    // The script shows widgets, so it needs a QApplication rather than a plain core application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fputs("lanmo: script needs the widget application\n", err);
        return 1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(err, "lanmo: %s: %s\n", path.toUtf8().constData(), file.errorString().toUtf8().constData());
        return 1;
    }
    // Lines are split at "\n" only; a trailing "\r" is whitespace to SplitScriptLine and vanishes
    // there.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // One runner serves the whole script, so the document, the queued answers and the field answer
    // carry from line to line; answers still queued at the end are not reported.
    ScriptRunner runner(out);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringList words;
        QString error;
        try {
            if (!SplitScriptLine(lines[n], words, error))
                Fail(error);
            if (!words.isEmpty())
                runner.Line(words);
        } catch (const ScriptError& e) {
            // Output is flushed before the error is written, so everything the earlier lines
            // printed precedes the failure.
            std::fflush(out);
            // Lines count from 1, and blank or comment-only lines count too.
            std::fprintf(err, "line %lld: %s\n", static_cast<long long>(n + 1), e.reason.toUtf8().constData());
            return 1;
        }
    }
    // A failing final flush of the output also makes the run fail with status 1.
    return std::fflush(out) == 0 ? 0 : 1;
}

} // namespace lanmo
