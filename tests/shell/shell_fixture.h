#pragma once
// A main window on a temporary program folder with a recording component.

#include "platform/prompt.h"
#include "shell/main_window.h"
#include "tests/shell/recording_component.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lanmo::test {

class ShellFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPromptService prompts;
    std::unique_ptr<MainWindow> window;
    RecordingComponent* component = nullptr;

    QString Folder() const { return dir.path() + QLatin1Char('/'); }
    QString SettingsPath() const { return Folder() + QStringLiteral("peizhi.ini"); }

    void WriteSettings(const ShellSettings& s) { ASSERT_TRUE(SaveShellSettings(SettingsPath(), s)); }

    // Builds the window; `prepare` may adjust the component before Create.
    bool Start(QStringList arguments = {}, const std::function<void(RecordingComponent&)>& prepare = {})
    {
        auto owned = std::make_unique<RecordingComponent>();
        component = owned.get();
        if (prepare)
            prepare(*component);
        return StartWith(std::move(owned), std::move(arguments));
    }

    // Builds the window around the given component (the real one, for the
    // file commands' whole road to the disk).
    bool StartWith(std::unique_ptr<ComponentInterface> control, QStringList arguments = {})
    {
        MainWindowOptions options;
        options.paths = ShellPaths::Resolve(dir.path(), dir.path() + QStringLiteral("/config"));
        options.arguments = std::move(arguments);
        options.showSplash = false;
        window = std::make_unique<MainWindow>(std::move(control), options);
        return window->Create();
    }

    void WaitForScan()
    {
        QElapsedTimer timer;
        timer.start();
        while (window->TemplateScanRunning() && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(window->TemplateScanRunning());
    }

    // Closes the window the way the user does; true when it closed.
    bool Close()
    {
        WaitForScan();
        window->close();
        return !window->isVisible();
    }

    bool Prompted(const QString& text) const
    {
        for (const auto& r : prompts.records()) {
            if (r.text == text)
                return true;
        }
        return false;
    }
};

} // namespace lanmo::test
