#pragma once
// One place that registers every runtime class of the component and the
// readers that plug into the document importers. The editor, the lanmo tool
// and tests that load whole documents call it once at start-up; calling it
// again does nothing.

namespace lanmo {

void RegisterAllClasses();

// The Qt dialogs that model objects open through hooks (shape property
// sheets). Only programs with a user interface install them.
void InstallComponentDialogs();

} // namespace lanmo
