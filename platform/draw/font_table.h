#pragma once
// Face names as documents store them (the names of the fonts on the machines
// the documents were written on) mapped to the families installed here.
// The one place that knows which installed family stands in for which face.

#include <QFont>
#include <QString>
#include <QStringList>

namespace lanmo {

// The installed family for a stored face name; unknown faces get the family
// of "宋体", the documents' default face.
QString InstalledFamily(const QString& face);

// The face names a user can choose: every face the table maps, then the
// installed families it maps them to, in table order and without repeats.
QStringList KnownFaceNames();

// The font families installed here that scale to any size, as the font
// database lists them; bitmap fonts and the toolkit's private families are
// left out.
QStringList InstalledFamilies();

// A font for a stored face at a pixel height (em size), with the weight as
// documents store it (100..900).
QFont MakeFont(const QString& face, int pixelHeight, int weight = 400, bool italic = false);

} // namespace lanmo
