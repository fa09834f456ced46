#pragma once

// The six colours of the script text view in the colourer's numbering
// (normal, keyword, string, symbol, comment, error), taken from the editor
// options in force, and the rich-text colour table that coloured fragments
// are inserted with. Scheme colours keep red in bits 16 to 23 (0xRRGGBB),
// unlike the editor's window colours, which keep red in the low byte.

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

class clsColor {
public:
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;

    // 0xRRGGBB; writing keeps only the low 24 bits.
    int32_t Color() const;
    void SetColor(int32_t color);
    // "\redR\greenG\blueB;" in decimal.
    QString RTFColor() const;
};

// An ordered list of colours with optional keys (letter case ignored),
// positions counted from 1: the position is the colour number plus one.
class ColorScheme {
public:
    // Raises tk::Error when a non-empty key is present already.
    clsColor& Add(int32_t color, const QString& key = {});
    // Null when there is no such entry.
    clsColor* Item(int32_t position);
    const clsColor* Item(int32_t position) const;
    const clsColor* Item(const QString& key) const;
    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    // False, changing nothing, when there is no such entry.
    bool Remove(int32_t position);
    bool Remove(const QString& key);

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Every entry's RTFColor in position order.
    QString ColorTable() const;
    // Makes ColorTable the TextColorTable in force.
    void UpdateColors() const;

private:
    int32_t IndexOfKey(const QString& key) const;

    std::vector<clsColor> entries_;
    std::vector<QString> keys_;  // beside each entry, empty for none
};

// The text view's scheme of the options in force (colColors, one entry per
// colour number), or of the options' defaults before the options were read.
// Only the low 24 bits of a stored colour count.
ColorScheme TextColorScheme();
// The text view's background of the options in force, as a scheme colour.
int32_t TextScripterBackgroundColor();

// The widget colour of a scheme colour.
QColor SchemeQColor(int32_t color);

// The colour table the text view's fragments were last coloured with;
// empty until UpdateColors.
extern QString TextColorTable;

struct TextColorSchemeGlobals {
    static void Reset();
};

}  // namespace tk
