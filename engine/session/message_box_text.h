#pragma once

// The content and behaviour of the message boxes: box 0's text from one
// marked-up text ("\T" starts the entry's initial text, "\Q" each choice),
// its layout, and the per-frame update of the box that has the keys (paging,
// the option grid and its selector's glide, number entry).

#include "engine/model/message_boxes.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// DirectionBits of the local player's arrow keys.
enum ArrowBit : int32_t { ArrowLeft = 1, ArrowUp = 2, ArrowRight = 4, ArrowDown = 8 };

struct MessageMarkup {
    QString Message;
    std::vector<QString> Choices;  // as given, empty ones included
    bool WithEntry = false;
    QString EntryText;
};
// "\T" is looked for first: what follows it is the entry's text. "\Q" then
// splits what is left into the message and the choices. Nothing else of the
// text is markup.
MessageMarkup SplitMessageMarkup(const QString& text);

// Box 0 in the game's colours near the top of the screen, with no face,
// laid out from the marked-up text.
void SetMessageBoxText(const QString& text);
// Lays out box 0 from its settings and shows it (speaking the message when
// the voice is on, never in the editor).
void LayoutMessageBox(const QString& message, const std::vector<QString>& choices, bool withEntry,
                      const QString& entryText);

struct Player;
// The local player's record, whose menu keys the boxes read; none when
// there is no such player.
Player* LocalKeys();

// One frame of the box that has the keys.
void UpdateMessageBox(int32_t index);

// The selection after one arrow key on a grid of `columns` (0 counts as 1)
// and options 0 to `upper`; up and down wrap column by column.
int32_t MoveGridSelection(int32_t selected, int32_t columns, int32_t upper, int32_t arrow);
// A number entry's value after one arrow key: up and down by 1 within the
// limits, left and right by 10 held at them.
int32_t StepNumberEntry(int32_t value, int32_t minimum, int32_t maximum, int32_t arrow);
// An entry's text as a whole number; a text that is not a number reads as 0.
int32_t EntryNumber(const QString& text);

// A text of the game as font 0's glyphs, one per character: nothing in it
// breaks a line or is markup.
std::vector<int16_t> CharacterGlyphs(const QString& text);
// A text as font 0's glyph lines with no width limit.
std::vector<int16_t> UnwrappedGlyphs(const QString& text);

}  // namespace tk
