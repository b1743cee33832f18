#pragma once
// Registration of the runtime classes of component/text. Called from
// RegisterAllClasses at start-up; calling it again does nothing.

namespace lanmo {

void RegisterTextClasses();

} // namespace lanmo
