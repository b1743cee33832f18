#pragma once
// The editor's start-up routine: skin, main window with the component
// control, then the message loop.

class QApplication;

namespace lanmo {

int RunEditor(QApplication& app);

} // namespace lanmo
