/*
 * Finishes a field just after it is read: FinishReadField looks up its font, then moves, sizes,
 * styles and gives a state to it, with the other functions as its steps. Their order matters,
 * because text is wrapped in the width that adaptation leaves, and active colours are copied from
 * the state colours that styling fills. Each field keeps its colours in slots: 1 to 4 belong to
 * the four states, and slot 0 holds the active ones. Parent and child fields are linked by
 * Associated, an index into the same vector, so a state can spread from one field to others.
 */
#include "engine/formats/field_layout.h"

#include "engine/base/long_arithmetic.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/formats/render_port.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tk {

namespace {

// Picture kinds of a picture reference, by its element 0, and their size.
int32_t PictureSize(int32_t kind) {
    switch (kind) {
        case 10: return 96;   // an actor
        case 20: return 128;  // an item
        case 30:              // a statistic's icon
        case 40: return 32;   // an equipment area's icon
        default: return 0;
    }
}

// An array value can hold its elements as Longs, as texts or as a mixed list, so element 0 is
// looked for in each in turn. An empty array, or a list whose first element is not a Long, gives
// kind 0, which has size 0.
int32_t PictureKind(const Variant& value) {
    if (!value.asLongs().empty()) return value.asLongs().front();
    if (!value.asTexts().empty()) return value.asTexts().front().toInt();
    if (!value.asList().empty() && value.asList().front().type() == Variant::Long) return value.asList().front().asLong();
    return 0;
}

// The text a field shows of its value.
QString ShownText(const Variant& value) {
    if (value.isText()) return value.asText();
    switch (value.type()) {
        case Variant::Integer: return QString::number(value.asInteger());
        case Variant::Long: return QString::number(value.asLong());
        case Variant::Byte: return QString::number(value.asByte());
        // Seven digits for a Single and fifteen for a Double keep binary rounding noise out of the
        // text: a Single of 0.1 shows as 0.1, not 0.100000001.
        case Variant::Single: return QString::number(value.asSingle(), 'g', 7);
        case Variant::Double: return QString::number(value.asDouble(), 'g', 15);
        default: return {};
    }
}

// Indices of the game's style colours.
enum : size_t {
    // A pair takes two successive entries, the second read as first + 1, so StyleText covers 2 and
    // 3 and the next index is 4.
    StyleBackground = 0,
    StyleBorder = 1,
    StyleText = 2,  // a pair
    StyleTextShadow = 4,
    StyleDisabledText = 5,  // a pair
    StyleDisabledSelector = 7,
    StyleUnselectedText = 8,  // a pair
    StyleSelector = 10,
    StyleSelectedText = 11,  // a pair
    StyleSelectedSelector = 13,
};

// The nearest whole number (halves to even), held inside the Long's range.
int32_t Rounded(double value) { return ClampedRoundedLong(value); }

// One axis of the screen adaptation.
void AdaptAxis(float& position, int32_t& size, int32_t flags, int32_t bothFlags, int32_t lowFlag, int32_t highFlag,
               uint8_t align, bool keepSize, int32_t designSize, int32_t gameSize) {
    // Equal sizes leave the position unsnapped too, and a design size of zero or less must not
    // reach the division below.
    if (designSize == gameSize || designSize <= 0) return;
    const int32_t shift = gameSize - designSize;
    double moved = position;
    // With both edges set the size scales and the alignment picks the shift; with the high edge
    // alone the field moves by the whole difference, with the low edge alone it stays, and with
    // neither it moves by half.
    if ((flags & bothFlags) == bothFlags) {
        if (!keepSize && size > 0) size = Rounded(double(size) * gameSize / designSize);
        if (align == 1) moved += shift / 2;  // integer halves, truncating
        if (align == 2) moved += shift;
    } else if ((flags & highFlag) != 0) {
        moved += shift;
    } else if ((flags & lowFlag) == 0) {
        moved += shift / 2;
    }
    // The integer division snaps toward zero. From 640 to 1024 the shift is 384, so a high-edge
    // field at 100 goes to 484 and is stored as 480.
    position = float(Rounded(moved) / 8 * 8);
}

}  // namespace

void FitFieldToValue(InterfaceField& field, RenderPort* layout) {
    field.FittedHeight = field.Height;
    if (field.Kind != 0) return;
    if (field.Value.isArray()) {
        // Only a field with neither width nor height takes the picture's size; one given dimension
        // is enough to keep both as they are.
        if (field.Width == 0 && field.Height == 0) {
            const int32_t size = PictureSize(PictureKind(field.Value));
            field.Width = field.Height = size;
        }
        // Taken again because Height may just have changed from 0 to the picture's size.
        field.FittedHeight = field.Height;
        field.GlyphLines.clear();
        field.LineCount = 0;
    } else {
        const QString text = ShownText(field.Value);
        // A negative font index or an empty text gives no lines, and FittedHeight stays at the
        // field's own Height.
        if (field.FontIndex >= 0 && !text.isEmpty()) {
            static NullRenderPort noLayout;
            RenderPort& fonts = layout != nullptr ? *layout : noLayout;
            int32_t lines = 0;
            field.GlyphLines = fonts.WrapText(field.FontIndex, text, field.Width, lines);
            field.LineCount = lines;
            const int32_t lineHeight = fonts.LineHeight(field.FontIndex);
            // In 64 bits: the spacing is any Long a file holds.
            int64_t height = int64_t(lines) * (field.LineSpacing != 0 ? field.LineSpacing : lineHeight);
            // Lines set closer than the font's height still need room for the last one in full: 3
            // lines at spacing 10 in a font 16 high take 30 + 6 = 36.
            if (field.LineSpacing != 0 && field.LineSpacing < lineHeight)
                height += int64_t(lineHeight) - field.LineSpacing;
            field.FittedHeight = int32_t(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
        } else {
            field.GlyphLines.clear();
            field.LineCount = 0;
        }
    }
    field.DisplayTime = 0;
}

void ApplyFieldStyle(InterfaceField& field) {
    const auto& colors = GameSettings.StyleColors;
    // Slot 0 is not written here, so new colours become active only when ApplyFieldState copies
    // them.
    auto set = [&](size_t state, int32_t color1, int32_t color2, int32_t shadow) {
        field.Color1[state] = color1;
        field.Color2[state] = color2;
        field.ShadowColor[state] = shadow;
    };
    auto pair = [&](size_t state, size_t first, int32_t shadow) { set(state, colors[first], colors[first + 1], shadow); };
    switch (FieldStyle(field.Style)) {
        // A custom field keeps the colours it already has, and so does one whose style number
        // matches no case.
        case FieldStyle::Custom: return;
        case FieldStyle::Background:
            for (size_t state = 1; state <= 4; ++state) set(state, colors[StyleBackground], colors[StyleBackground], 0);
            return;
        case FieldStyle::Border:
            for (size_t state = 1; state <= 4; ++state) set(state, colors[StyleBorder], colors[StyleBorder], 0);
            return;
        case FieldStyle::Text: {
            const int32_t shadow = colors[StyleTextShadow];
            pair(1, StyleText, shadow);
            pair(2, StyleUnselectedText, shadow);
            pair(3, StyleSelectedText, shadow);
            pair(4, StyleDisabledText, shadow);
            return;
        }
        case FieldStyle::Selector:
            set(1, colors[StyleSelector], colors[StyleSelector], 0);
            set(2, colors[StyleSelector], colors[StyleSelector], 0);
            set(3, colors[StyleSelectedSelector], colors[StyleSelectedSelector], 0);
            set(4, colors[StyleDisabledSelector], colors[StyleDisabledSelector], 0);
            return;
    }
}

void ApplyFieldState(std::vector<InterfaceField>& fields, int32_t index) {
    if (index < 0 || size_t(index) >= fields.size()) return;
    // The states to hand on, walked without recursion so that a cycle of
    // associations (a corrupt file) ends.
    std::vector<int32_t> pending{index};
    // The marks also tell the second loop which fields this walk reached.
    std::vector<bool> done(fields.size(), false);
    while (!pending.empty()) {
        const int32_t current = pending.back();
        pending.pop_back();
        if (done[size_t(current)]) continue;
        done[size_t(current)] = true;
        InterfaceField& field = fields[size_t(current)];
        // States 0 to 3 map to slots 1 to 4; a larger byte is held at 3, so it uses slot 4 instead
        // of indexing past the state colours.
        const size_t state = size_t(std::min<uint8_t>(field.State, 3)) + 1;
        field.Color1[0] = field.Color1[state];
        field.Color2[0] = field.Color2[state];
        field.ShadowColor[0] = field.ShadowColor[state];
        field.CurrentSelectable = field.Selectable;
        for (size_t child = 0; child < fields.size(); ++child) {
            InterfaceField& c = fields[child];
            // A child already in this state is not queued, so neither its active colours nor its
            // own children are renewed through it.
            if (c.Associated != current || c.State == field.State) continue;
            c.State = field.State;
            pending.push_back(int32_t(child));
        }
    }
    // A child takes its parent's Selectable as its current one.
    for (size_t child = 0; child < fields.size(); ++child) {
        const int32_t parent = fields[child].Associated;
        // The starting field keeps its own Selectable. A reached child takes its direct parent's
        // stored Selectable, not the parent's current one, so the value does not pass down from a
        // grandparent.
        if (done[child] && int32_t(child) != index && parent >= 0 && size_t(parent) < fields.size())
            fields[child].CurrentSelectable = fields[size_t(parent)].Selectable;
    }
}

void AdaptFieldToScreen(InterfaceField& field, int32_t designWidth, int32_t designHeight, int32_t gameWidth,
                        int32_t gameHeight) {
    // A field of Kind 1 keeps its width and height when both edges are set; only its position
    // adapts.
    const bool units = field.Kind == 1;
    AdaptAxis(field.X, field.Width, field.EdgeFlags, 1 | 4, 1, 4, field.AlignH, units, designWidth, gameWidth);
    AdaptAxis(field.Y, field.Height, field.EdgeFlags, 2 | 8, 2, 8, field.AlignV, units, designHeight, gameHeight);
}

void FinishReadField(GameMap& map, int32_t index, const FieldForm& form) {
    std::vector<InterfaceField>& fields = map.Fields;
    if (index < 0 || size_t(index) >= fields.size()) return;
    InterfaceField& field = fields[size_t(index)];
    // The text is laid out in its font: the reference is looked up now,
    // not left to the linker (which still takes one the fonts lack).
    if (field.FontIndex == -2) field.FontIndex = FindInList(ResourceList::Fonts, 0, field.FontId);
    // A saved field leaves here, so the start state and start values below do not overwrite what
    // was read, and its active colours are not chosen again.
    if (form.Saved()) {
        FitFieldToValue(field, form.Context.Layout);
        ApplyFieldStyle(field);
        return;
    }
    // Only a read for play adapts: the editor keeps the sizes it saves.
    if (map.IsInterface && form.Playing())
        AdaptFieldToScreen(field, map.DesignWidth, map.DesignHeight, form.Context.ScreenWidth,
                           form.Context.ScreenHeight);
    // Must follow the adaptation, which can change the width the text wraps in, and come before
    // LoadHeight is taken from FittedHeight.
    FitFieldToValue(field, form.Context.Layout);
    if (form.Playing()) {
        // Disabled wins over Selectable, and a parentless field with neither keeps the state it
        // was read with.
        if (field.Associated < 0) {
            if (field.Disabled != 0)
                field.State = uint8_t(FieldState::Disabled);
            else if (field.Selectable != 0)
                field.State = uint8_t(FieldState::Unselected);
        } else if (field.Associated < index) {
            // The parent was read earlier and has its state, so walking from it brings this child
            // into line. A child at 2 with its parent at 5 is skipped here and gets the state when
            // field 5 reaches the last call below.
            ApplyFieldState(fields, field.Associated);
        }
    }
    field.Spawner = -1;
    field.LoadWidth = field.Width;
    field.LoadHeight = field.FittedHeight;
    field.Tilt = 0.7853982f;
    field.Distance = 1000;
    field.Orbit = -1.5707964f;
    field.FocusMap = -1;
    field.FocusActor = -1;
    // Fills slots 1 to 4 before the next call copies one into slot 0; the other way round, the
    // field would show the colours it had before styling.
    ApplyFieldStyle(field);
    ApplyFieldState(fields, index);
}

}  // namespace tk
