#pragma once

// The field dialog's rules: the position text, the size boxes' limits, what
// a representation puts into the boxes and which controls it enables, the
// wrapped text's drawn height, the graph arc, the state colour slots and
// what OK checks before it accepts.

#include "engine/model/interface_field.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

inline constexpr int32_t FieldWidthMax = 10240;
inline constexpr int32_t FieldHeightMax = 1024;
inline constexpr int32_t FieldLineSpacingMax = 1024;
// "Player:" shows the stored index plus one.
inline constexpr int32_t FieldPlayerShownMax = 99999999;

inline constexpr const char* SelectableColorsWarning =
    "The field is selectable, but the colors for Selected and Unselected are identical, which will make it "
    "impossible to see what is selected unless you are using a selector.";
inline constexpr const char* UnitsColorsWarning =
    "The field is using the Units behavior, but the colors 1 and 2 for Normal are identical, which will make it "
    "impossible to see it change.";
inline constexpr const char* AssociationErrorTitle = "Association Error";
inline constexpr const char* AssociationErrorMessage =
    "You have a cycle with your associate. You cannot associate with a field that eventually associates with "
    "this field.";

// The representations the list offers; a camera view is only shown when the
// field already is one.
QStringList FieldRepresentationTexts();

// "X, Y, Z" typed: each of the first two parts that is a number (empty: 0)
// sets its coordinate, limited to 0 .. the interface's width or height; the
// third, rounded to a whole number, sets Z unlimited. A missing part or one
// that is not a number leaves its coordinate.
void ApplyFieldPositionText(InterfaceField& field, const QString& text, int32_t width, int32_t height);

// The value or maximum as its box shows it: a text as it is, a number in
// its shortest form, anything else empty.
QString FieldValueText(const Variant& value);
// A typed value: a number when the field's representation is numeric and
// the text is one, else the text.
Variant FieldValueFromText(const QString& text, bool numeric);

// What a representation chosen by the designer puts into the boxes; the
// height is left for Text / Graphic.
struct RepresentationDefaults {
    QString value;
    QString maximum;
    uint8_t pixelCursor = 0;
    QString width;
    std::optional<QString> height;
};
RepresentationDefaults DefaultsForRepresentation(int32_t representation);

// Which shared controls a representation enables, and whether the value box
// is the wide "&Initial Text:" one.
struct RepresentationControls {
    bool value = false;
    bool maximum = false;
    bool orientation = false;
    bool effect = false;
    bool collection = false;
    bool textLabels = false;
};
RepresentationControls ControlsForRepresentation(int32_t representation);

// The height a wrapped text is drawn with: lineCount lines lineSpacing apart
// (0: the font's line height), the last line its full height.
int32_t WrappedTextHeight(int32_t lineCount, int32_t lineSpacing, int32_t lineHeight);
// The preview's text layout: FittedHeight from the height, and for a Text /
// Graphic field with a font and a value its wrapped lines and their height.
void LayOutFieldText(InterfaceField& field);

// Keeps a graph's arc between pi/16 and 2 pi + pi/16 wide by moving its end.
void NormalizeArcEnd(float startAngle, float& endAngle);

// The state tab s (1 Normal .. 4 Disabled) shown: its colours become the
// active ones in slot 0.
void ShowStateColors(InterfaceField& field, int32_t state);
// A colour edited on tab s: the active slot and the tab's slot take it.
void StoreStateColor(std::array<int32_t, 5>& colors, int32_t state, int32_t argb);

// OK's colour warnings: a selectable field whose Unselected and Selected
// colours are the same; a units field whose Normal colours 1 and 2 are.
bool SelectedColorsIdentical(const InterfaceField& field);
bool UnitsColorsIdentical(const InterfaceField& field);

// Whether associating the edited field (index edited in the stored list)
// with field `associate` closes a cycle through it. The walk follows the
// stored fields' associations and ends at none, at an index outside the
// list, or at a field it has passed already (a loop the edited field is not
// on).
bool AssociateCycle(const std::vector<InterfaceField>& stored, int32_t edited, int32_t associate);

}  // namespace tk
