#include "editor/shell/system_colors.h"

#include <QAbstractButton>
#include <QApplication>

#include <array>

namespace tk {

namespace {

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The Windows system-colour indices 0 to 24 by the palette role closest to each.
constexpr std::array<SystemRole, 25> SystemRoles = {{
    {QPalette::Active, QPalette::Button},           // 0 scroll bar
    {QPalette::Active, QPalette::Window},           // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},      // 3 inactive caption
    {QPalette::Active, QPalette::Window},           // 4 menu
    {QPalette::Active, QPalette::Base},             // 5 window background
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 caption text
    {QPalette::Active, QPalette::Mid},              // 10 active border
    {QPalette::Inactive, QPalette::Mid},            // 11 inactive border
    {QPalette::Active, QPalette::Dark},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlight text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 grey text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},// 19 inactive caption text
    {QPalette::Active, QPalette::Light},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow},           // 21 dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 light
    {QPalette::Active, QPalette::ToolTipText},      // 23 tool-tip text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 tool-tip background
}};

const char* const ColorProperty = "EditorColor";

}  // namespace

QColor DisplayColor(uint32_t color, const QPalette& palette) {
    if (color & SystemColorFlag) {
        const uint32_t index = color & 0xFFFFu;
        if (index < SystemRoles.size()) return palette.color(SystemRoles[index].group, SystemRoles[index].role);
        return palette.color(QPalette::Active, QPalette::Text);
    }
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                  static_cast<int>((color >> 16) & 0xFFu));
}

QColor DisplayColor(uint32_t color) { return DisplayColor(color, QApplication::palette()); }

int32_t EditorColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

void SetButtonColor(QAbstractButton* button, int32_t color) {
    const int32_t plain = color & 0xFFFFFF;
    button->setProperty(ColorProperty, plain);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, DisplayColor(static_cast<uint32_t>(plain)));
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

int32_t ButtonColor(const QAbstractButton* button) {
    const QVariant stored = button->property(ColorProperty);
    return stored.isValid() ? stored.toInt() : EditorColor(button->palette().color(QPalette::Button));
}

}  // namespace tk
