#pragma once
// The main window's one common file dialog ("通用对话框1"). Its type, filter,
// folder and default extension persist from one use to the next; each
// command changes only what it needs. The filter uses the form runtime's
// notation: "描述|模式|描述|模式".

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace lanmo {

class CommonFileDialog : public QObject {
    Q_OBJECT
public:
    enum class Mode { Open, Save };
    // Replaces the real dialog (tests): gets the dialog, answers a path or
    // nothing for a cancel.
    using Chooser = std::function<std::optional<QString>(const CommonFileDialog&)>;

    explicit CommonFileDialog(QWidget* owner);

    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }
    const QString& filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }
    const QString& defaultExtension() const { return defaultExtension_; }
    void setDefaultExtension(const QString& ext) { defaultExtension_ = ext; }
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }

    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    // Shows the dialog; the chosen path (with the default extension added
    // when it has none), or nothing when cancelled.
    std::optional<QString> Show();

    // "办公文件（*.kwd）|*.kwd" -> "办公文件（*.kwd） (*.kwd)".
    static QString ToQtFilter(const QString& filter);

private:
    QWidget* owner_;
    Mode mode_ = Mode::Open;
    QString filter_;
    QString defaultExtension_;
    QString fileName_;
    QString folder_;
    Chooser chooser_;
};

} // namespace lanmo
