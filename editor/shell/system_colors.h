#pragma once

// Colours of the editor's windows and controls: an editor colour (red in the
// lowest byte), or 0x80000000 plus a system-colour index, which is taken from
// the palette when it is drawn.

#include <QColor>
#include <QPalette>

#include <cstdint>

class QAbstractButton;

namespace tk {

inline constexpr uint32_t SystemColorFlag = 0x80000000u;

// The system colours the editor's controls name.
inline constexpr uint32_t SystemWindowBackground = SystemColorFlag | 5;
inline constexpr uint32_t SystemWindowText = SystemColorFlag | 8;
inline constexpr uint32_t SystemHighlight = SystemColorFlag | 13;
inline constexpr uint32_t SystemHighlightText = SystemColorFlag | 14;
inline constexpr uint32_t SystemButtonFace = SystemColorFlag | 15;
inline constexpr uint32_t SystemButtonShadow = SystemColorFlag | 16;
inline constexpr uint32_t SystemGrayText = SystemColorFlag | 17;
inline constexpr uint32_t SystemButtonText = SystemColorFlag | 18;

// The colour to draw: a system colour from the palette, an editor colour as
// its red, green and blue bytes.
QColor DisplayColor(uint32_t color, const QPalette& palette);
QColor DisplayColor(uint32_t color);

// The editor colour of a drawn colour (its alpha dropped).
int32_t EditorColor(const QColor& color);

// A colour button shows its editor colour as its background; the colour is
// kept on the button, so reading it back gives exactly what was set.
void SetButtonColor(QAbstractButton* button, int32_t color);
int32_t ButtonColor(const QAbstractButton* button);

}  // namespace tk
