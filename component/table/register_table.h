#pragma once

namespace lanmo {

// Registers the table classes (and the text classes they build on), their
// JSON form and their XML reader.
void RegisterTableClasses();

} // namespace lanmo
