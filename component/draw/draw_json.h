#pragma once
// The fields of shapes and pictures in the document's JSON dump (pen, fill,
// points, angles, markers, pictures). Registered with the dump's per-class
// hooks; calling it again does nothing new.

namespace lanmo {

void RegisterDrawJson();

} // namespace lanmo
