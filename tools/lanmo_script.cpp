#include "tools/lanmo_script.h"

#include "component/interface/tamsel.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/view/co_frame.h"
#include "component/view/document_session.h"
#include "component/view/table_view.h"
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
    "                              dialog FIELD=VALUE ...           the next dialog\n"
    "                              setting KEY VALUE | page N | workform K|\"NAME\"\n"
    "                              zoom MODE VALUE | dump [--layout]\n"
    "                            a failing line stops with \"line N: reason\"\n";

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
    explicit ScriptError(const QString& why) : std::runtime_error(why.toStdString()), reason(why) {}
    QString reason;
};

[[noreturn]] void Fail(const QString& why) { throw ScriptError(why); }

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
class ScriptAnswers : public PromptService, public DocumentDialogs {
public:
    ScriptAnswers() : previous_(&PromptService::Current()) { PromptService::Install(this); }
    ~ScriptAnswers() override { PromptService::Install(previous_); }

    std::deque<QString> answers;
    std::deque<std::map<QString, QString>> dialogs;
    QString unanswered;   // the first prompt of the line that found no answer

    PromptAnswer Message(const QString& text, const QString&, PromptIcon, PromptButtons buttons) override
    {
        if (answers.empty()) {
            Miss(text);
            return DefaultAnswer(buttons);
        }
        const QString a = answers.front().toLower();
        answers.pop_front();
        static const std::map<QString, PromptAnswer> kNames = {
            {QStringLiteral("yes"), PromptAnswer::Yes}, {QStringLiteral("no"), PromptAnswer::No},
            {QStringLiteral("cancel"), PromptAnswer::Cancel}, {QStringLiteral("ok"), PromptAnswer::Ok}};
        const auto it = kNames.find(a);
        if (it == kNames.end()) {
            Miss(QStringLiteral("%1 (answered with text \"%2\")").arg(text, a));
            return DefaultAnswer(buttons);
        }
        return it->second;
    }
    std::optional<QString> Input(const InputRequest& request) override
    {
        if (answers.empty()) {
            Miss(request.label.isEmpty() ? request.caption : request.label);
            return std::nullopt;
        }
        QString text = answers.front();
        answers.pop_front();
        if (text.compare(QStringLiteral("cancel"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        return text;
    }

    std::optional<QString> GetOpenPath(const QString&) override { return Path(QStringLiteral("打开")); }
    std::optional<QString> GetSavePath(const QString&, const QString&) override { return Path(QStringLiteral("另存为")); }
    DialogResult RunSetPassword(SetPasswordData& data) override
    {
        return Run(data.caption, {{QStringLiteral("password"), &data.password}});
    }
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

private:
    void Miss(const QString& text)
    {
        if (unanswered.isEmpty())
            unanswered = text.isEmpty() ? QStringLiteral("a prompt without text") : text;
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

QJsonValue ToJson(bool v) { return v; }
QJsonValue ToJson(int v) { return v; }
QJsonValue ToJson(const QString& v) { return v; }
QJsonValue ToJson(const QStringList& v) { return QJsonArray::fromStringList(v); }

using OpCall = std::function<QJsonValue(ComponentInterface&, const QStringList&)>;

template <class R, class Fn, class... A>
OpCall Bind(Fn fn)
{
    return [fn](ComponentInterface& c, const QStringList& args) -> QJsonValue {
        if (args.size() != qsizetype(sizeof...(A)))
            Fail(QStringLiteral("takes %1 argument(s)").arg(sizeof...(A)));
        return [&]<std::size_t... I>(std::index_sequence<I...>) -> QJsonValue {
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
template <class R, class... A> OpCall MakeOp(R (ComponentInterface::*fn)(A...)) { return Bind<R, decltype(fn), A...>(fn); }
template <class R, class... A> OpCall MakeOp(R (ComponentInterface::*fn)(A...) const)
{
    return Bind<R, decltype(fn), A...>(fn);
}

#define LANMO_OP(name) {QStringLiteral(#name), MakeOp(&ComponentInterface::name)}

const std::map<QString, OpCall>& Operations()
{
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
    explicit ScriptRunner(std::FILE* out) : out_(out)
    {
        // The control as the editor shows it: its frame, its tabs and the
        // page view of the shown work form.
        control_.Session().SetDialogs(&answers_);
        control_.resize(1000, 800);
        control_.show();
        QApplication::processEvents();
    }

    void Line(const QStringList& w)
    {
        answers_.unanswered.clear();
        Dispatch(w);
        if (!answers_.unanswered.isEmpty())
            Fail(answers_.unanswered);
    }

private:
    // The page view the frame shows now (a new or opened document, or
    // another work form, may have replaced it).
    CTableView& View() const { return *control_.Frame().ActiveView(); }
    void Show(int index)
    {
        if (index < 0 || index >= control_.Session().Data().GetWorkFormCount() ||
            !control_.Frame().SwitchView(index))
            Fail(QStringLiteral("no work form %1").arg(index + 1));
        QApplication::processEvents();
    }
    static void Need(const QStringList& w, qsizetype least, qsizetype most)
    {
        const qsizetype n = w.size() - 1;
        if (n < least || n > most)
            Fail(QStringLiteral("%1: wrong number of arguments").arg(w[0]));
    }
    Qt::KeyboardModifiers Modifiers(const QStringList& w, qsizetype from) const
    {
        Qt::KeyboardModifiers mods;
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
        const Point p = View().PageToWindow({Number(x), Number(y)});
        return QPointF(p.x, p.y);
    }
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods)
    {
        QWidget* target = View().viewport();
        QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, mods);
        QApplication::sendEvent(target, &event);
    }
    void Print(const QJsonObject& object)
    {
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
            if (!command->IsBuilt())
                Fail(QStringLiteral("command %1 is not built yet (waits for %2)").arg(id).arg(QString::fromUtf8(command->waitsFor)));
            if (!View().RunCommand(id))
                Fail(QStringLiteral("command %1 is disabled").arg(id));
        } else if (c == QLatin1String("click") || c == QLatin1String("dblclick") || c == QLatin1String("rclick")) {
            const bool click = c == QLatin1String("click");
            Need(w, 2, click ? 4 : 2);
            const QPointF at = WindowPoint(w[1], w[2]);
            const Qt::KeyboardModifiers mods = Modifiers(w, 3);
            const Qt::MouseButton button = c == QLatin1String("rclick") ? Qt::RightButton : Qt::LeftButton;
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
            if (it->first.size() == 1 && !(mods & Qt::ControlModifier))
                text = (mods & Qt::ShiftModifier) ? it->first.toUpper() : it->first;
            else if (it->second == Qt::Key_Space)
                text = QStringLiteral(" ");
            QKeyEvent press(QEvent::KeyPress, it->second, mods, text);
            QApplication::sendEvent(&View(), &press);
            QKeyEvent release(QEvent::KeyRelease, it->second, mods, text);
            QApplication::sendEvent(&View(), &release);
        } else if (c == QLatin1String("type")) {
            Need(w, 1, 1);
            QInputMethodEvent event;
            event.setCommitString(w[1]);
            QApplication::sendEvent(&View(), &event);
        } else if (c == QLatin1String("answer")) {
            Need(w, 1, 1);
            answers_.answers.push_back(w[1]);
        } else if (c == QLatin1String("dialog")) {
            std::map<QString, QString> fields;
            for (qsizetype i = 1; i < w.size(); ++i) {
                const qsizetype eq = w[i].indexOf(QLatin1Char('='));
                if (eq <= 0)
                    Fail(QStringLiteral("dialog: expected FIELD=VALUE, not %1").arg(w[i]));
                fields[w[i].left(eq)] = w[i].mid(eq + 1);
            }
            answers_.dialogs.push_back(std::move(fields));
        } else if (c == QLatin1String("setting")) {
            Need(w, 2, 2);
            if (!Profile::Instance().WriteString(Gbk("Settings"), GbkString::FromQString(w[1]),
                                                 GbkString::FromQString(w[2])))
                Fail(QStringLiteral("cannot write the setting %1").arg(w[1]));
            View().ReloadSettings();
        } else if (c == QLatin1String("page")) {
            Need(w, 1, 1);
            const int page = Number(w[1]) - 1;
            if (page < 0 || page >= View().WorkForm()->GetPageCount())
                Fail(QStringLiteral("no page %1").arg(page + 1));
            View().SetCurrentPage(page);
            View().ScrollTo(View().PageDeskRect(page).top - 3);
        } else if (c == QLatin1String("workform")) {
            Need(w, 1, 1);
            bool isNumber = false;
            const int index = w[1].toInt(&isNumber) - 1;
            if (isNumber)
                Show(index);
            else if (!control_.Frame().ShowWorkFormByName(w[1]))
                Fail(QStringLiteral("no work form named %1").arg(w[1]));
            QApplication::processEvents();
        } else if (c == QLatin1String("zoom")) {
            Need(w, 2, 2);
            View().SetZoom(Number(w[1]), Number(w[2]));
        } else if (c == QLatin1String("dump")) {
            Need(w, 0, 1);
            if (w.size() == 2 && w[1] != QLatin1String("--layout"))
                Fail(QStringLiteral("dump: unknown option %1").arg(w[1]));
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

    std::FILE* out_;
    ScriptAnswers answers_;
    Tamsel control_;
};

} // namespace

int RunScriptFile(const QString& path, std::FILE* out, std::FILE* err)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fputs("lanmo: script needs the widget application\n", err);
        return 1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(err, "lanmo: %s: %s\n", path.toUtf8().constData(), file.errorString().toUtf8().constData());
        return 1;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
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
            std::fflush(out);
            std::fprintf(err, "line %lld: %s\n", static_cast<long long>(n + 1), e.reason.toUtf8().constData());
            return 1;
        }
    }
    return std::fflush(out) == 0 ? 0 : 1;
}

} // namespace lanmo
