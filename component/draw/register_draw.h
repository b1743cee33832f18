#pragma once
// Registration of the runtime classes of component/draw. Called from
// RegisterAllClasses at start-up; calling it again does nothing.

namespace lanmo {

void RegisterDrawClasses();

} // namespace lanmo
