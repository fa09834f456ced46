#pragma once

// The type keywords of script-node arguments, the value a new argument
// starts with, and the two converters from a stored argument text to script
// source.

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// Every keyword the object model's argument lists use, kinds that carry
// parameters ("RANGE", "GATES", the BOOL family with labels) under their
// bare kind.
const std::vector<QString>& ArgumentTypes();

// The text before the first ":" (the whole keyword when it has none), and
// the text after it (empty when none).
QString ArgumentKind(const QString& keyword);
QString ArgumentRest(const QString& keyword);

// The main window's panel kinds that decide the map and interface defaults.
inline constexpr int32_t PanelKindMap = 2;
inline constexpr int32_t PanelKindInterface = 4;

// The value text a new node's argument of this keyword starts with; reads
// the loaded Statistics, EquipmentAreas and Teams, and the kind of panel the
// main window shows.
QString DefaultArgumentValue(const QString& keyword, int32_t panelKind);
// The value of a new "OPERATOR" argument, from the keyword just before it.
QString DefaultOperatorValue(const QString& previousKeyword);
// A stored argument text reduced to the value the script needs: a labelled
// value keeps its value, a map-qualified reference becomes one string.
QString StripValueLabel(const QString& text);
// A text made fit to stand between the double quotes of a script string.
QString EscapeScriptText(const QString& text);

}  // namespace tk
