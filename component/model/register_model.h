#pragma once
// Registration of the runtime classes of component/model. Called from
// RegisterAllClasses at start-up; calling it again does nothing.

namespace lanmo {

void RegisterModelClasses();

} // namespace lanmo
