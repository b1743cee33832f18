#pragma once
// The editor's look: a style of our own over Fusion with a light blue-grey
// palette, applied once at start-up.

class QApplication;

namespace lanmo {

void ApplySkin(QApplication& app);

} // namespace lanmo
