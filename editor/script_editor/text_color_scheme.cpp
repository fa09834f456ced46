/*
 * Turns the stored script text colours into a scheme of red, green and blue entries and renders
 * them as a rich-text colour table. TextColorScheme fills a ColorScheme from colColors, or from
 * the option defaults where that list has no entry, and UpdateColors publishes the scheme's table
 * in the global TextColorTable. ColorScheme holds entries and keys in two parallel vectors, which
 * Add and Remove change together.
 */
#include "editor/script_editor/text_color_scheme.h"

#include "editor/project/colors.h"
#include "editor/project/editor_options.h"
#include "engine/base/error.h"
#include "engine/base/globals_group.h"

namespace tk {

// One list drives both the definitions and Reset, so a global added here gets both.
#define TK_TEXT_COLOR_SCHEME(X) X(TextColorTable, )

TK_TEXT_COLOR_SCHEME(TK_DEFINE_GLOBAL)

void TextColorSchemeGlobals::Reset() { TK_TEXT_COLOR_SCHEME(TK_RESET_GLOBAL) }

namespace {

constexpr int32_t Low24Bits = 0xFFFFFF;

// The value a colour key holds before the options were first read.
int32_t OptionDefault(const QString& key) {
    const EditorOptionKey* option = FindEditorOption(key);
    return option ? option->number : 0;
}

}  // namespace

int32_t clsColor::Color() const { return (int32_t{R} << 16) | (int32_t{G} << 8) | int32_t{B}; }

void clsColor::SetColor(int32_t color) {
    R = static_cast<uint8_t>((color >> 16) & 0xFF);
    G = static_cast<uint8_t>((color >> 8) & 0xFF);
    B = static_cast<uint8_t>(color & 0xFF);
}

QString clsColor::RTFColor() const {
    // 0xFF8000 gives \red255\green128\blue0; as its text.
    return QStringLiteral("\\red%1\\green%2\\blue%3;").arg(R).arg(G).arg(B);
}

clsColor& ColorScheme::Add(int32_t color, const QString& key) {
    // Entries without a key skip the duplicate test, so TextColorScheme can add its colours
    // unkeyed.
    if (!key.isEmpty() && IndexOfKey(key) >= 0)
        Fail(QStringLiteral("The colour scheme has an entry \"%1\" already.").arg(key));
    clsColor entry;
    entry.SetColor(color);
    entries_.push_back(entry);
    keys_.push_back(key);
    // The reference points into the vector, so it must not be kept across a later Add or Remove.
    return entries_.back();
}

clsColor* ColorScheme::Item(int32_t position) {
    if (position < 1 || position > count()) return nullptr;
    return &entries_[static_cast<size_t>(position - 1)];
}

const clsColor* ColorScheme::Item(int32_t position) const { return const_cast<ColorScheme*>(this)->Item(position); }

// A missing key gives -1, hence position 0, which Item answers with null.
const clsColor* ColorScheme::Item(const QString& key) const { return Item(IndexOfKey(key) + 1); }

bool ColorScheme::Remove(int32_t position) {
    if (position < 1 || position > count()) return false;
    entries_.erase(entries_.begin() + (position - 1));
    keys_.erase(keys_.begin() + (position - 1));
    return true;
}

bool ColorScheme::Remove(const QString& key) { return Remove(IndexOfKey(key) + 1); }

int32_t ColorScheme::IndexOfKey(const QString& key) const {
    if (key.isEmpty()) return -1;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].compare(key, Qt::CaseInsensitive) == 0) return static_cast<int32_t>(i);
    return -1;
}

QString ColorScheme::ColorTable() const {
    QString table;
    for (const clsColor& entry : entries_) table += entry.RTFColor();
    return table;
}

void ColorScheme::UpdateColors() const { TextColorTable = ColorTable(); }

ColorScheme TextColorScheme() {
    ColorScheme scheme;
    const auto& keys = TextSchemeColorKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        scheme.Add(i < colColors.size() ? colColors[i] : OptionDefault(keys[i]));
    return scheme;
}

int32_t TextScripterBackgroundColor() {
    // The options fill the scheme and the background in one pass.
    const int32_t stored =
        colColors.empty() ? OptionDefault(QStringLiteral("Text Scripter Background Color")) : TextScriptBackColor;
    return stored & Low24Bits;
}

QColor SchemeQColor(int32_t color) {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // Swapping puts red into the low byte first: 0xFF8000 is passed on as 0x0080FF.
    ColorToRgbBytes(SwapRedBlue(color), red, green, blue);
    return QColor(red, green, blue);
}

}  // namespace tk
