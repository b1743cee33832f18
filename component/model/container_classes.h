#pragma once
// Registration of the document container classes (CWorkForm, CTablePage,
// CDocInfo). Called from RegisterAllClasses; calling it again does nothing.

namespace lanmo {

void RegisterContainerClasses();

} // namespace lanmo
