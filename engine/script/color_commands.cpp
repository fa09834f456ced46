// The Color commands, which build, take apart and mix packed ARGB colours,
// and the Geometry commands, which measure distances and angles.

#include "engine/base/conversions.h"
#include "engine/base/shared.h"
#include "engine/script/command_libraries.h"
#include "engine/script/global_commands.h"
#include "engine/script/value_ops.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tk {

namespace {

// Colour parts without alpha, held as 32-bit integers so that sums and products of them do not
// wrap at 255.
struct Channels {
    int32_t Red, Green, Blue;
    int32_t Max() const { return std::max({Red, Green, Blue}); }
    int32_t Min() const { return std::min({Red, Green, Blue}); }
};

// The unsigned copy keeps the shifts free of sign bits, since an opaque colour is negative as a
// signed number. 0xFF804020 splits into 128, 64 and 32.
Channels SplitChannels(int32_t color) {
    const auto bits = static_cast<uint32_t>(color);
    return {int32_t((bits >> 16) & 0xFF), int32_t((bits >> 8) & 0xFF), int32_t(bits & 0xFF)};
}

// Each part is limited to 0 to 255 before shifting, so 300 becomes 255 and -5 becomes 0 rather
// than spilling into the neighbouring part. Shifting is unsigned because an alpha of 128 or more
// reaches the top bit; such colours come back as negative numbers.
int32_t PackColor(int32_t alpha, int32_t red, int32_t green, int32_t blue) {
    const auto channel = [](int32_t value, int shift) { return static_cast<uint32_t>(Clamp(value, 0, 255)) << shift; };
    return static_cast<int32_t>(channel(alpha, 24) | channel(red, 16) | channel(green, 8) | channel(blue, 0));
}

void Set(CommandCall& call, Variant&& value) { call.Value = std::move(value); }

// Alpha is fixed at 255, so the colour is fully opaque.
void ColorRGB(CommandCall& call) {
    Set(call, Variant(PackColor(255, call.LongArgument(1), call.LongArgument(2), call.LongArgument(3))));
}

// Alpha is the first argument, before red, green and blue.
void ColorARGB(CommandCall& call) {
    Set(call, Variant(PackColor(call.LongArgument(1), call.LongArgument(2), call.LongArgument(3),
                                call.LongArgument(4))));
}

void ColorRed(CommandCall& call) { Set(call, Variant(SplitChannels(call.LongArgument(1)).Red)); }
void ColorGreen(CommandCall& call) { Set(call, Variant(SplitChannels(call.LongArgument(1)).Green)); }
void ColorBlue(CommandCall& call) { Set(call, Variant(SplitChannels(call.LongArgument(1)).Blue)); }

void ColorAlpha(CommandCall& call) {
    Set(call, Variant(int32_t((static_cast<uint32_t>(call.LongArgument(1)) >> 24) & 0xFF)));
}

void ColorChroma(CommandCall& call) {
    const Channels c = SplitChannels(call.LongArgument(1));
    // The difference lies between 0 and 255, so it fits the byte it is stored in.
    Set(call, Variant(static_cast<uint8_t>(c.Max() - c.Min())));
}

void ColorLightness(CommandCall& call) {
    const Channels c = SplitChannels(call.LongArgument(1));
    // Integer division rounds down: pure red gives (255 + 0) / 2 = 127.
    Set(call, Variant(int32_t((c.Max() + c.Min()) / 2)));
}

// HSL saturation scaled to about 0 to 255. A colour whose lightness rounds
// down to 0 but has some chroma (such as red 1) is fully saturated.
int32_t Saturation(int32_t color) {
    const Channels c = SplitChannels(color);
    const int32_t chroma = c.Max() - c.Min();
    // Greys leave here, which also covers black and white, where the divisors below would be 0.
    if (chroma == 0) return 0;
    const int32_t lightness = (c.Max() + c.Min()) / 2;
    // At most 255 * 255 * 255 = 16581375, which fits in 32 bits.
    const int32_t scaled = chroma * 255 * 255;
    // Dark half: (100, 50, 50) has chroma 50 and lightness 75, so 3251250 / 38250 = 85.
    if (lightness <= 127) return lightness == 0 ? 255 : scaled / (lightness * 510);
    if (lightness >= 255) return 0;
    // Light half, measured by the distance to white: (200, 100, 100) has chroma 100 and lightness
    // 150, so 6502500 / 53550 gives 121 after rounding down.
    return scaled / ((255 - lightness) * 510);
}

void ColorSaturation(CommandCall& call) { Set(call, Variant(Saturation(call.LongArgument(1)))); }

void ColorModulate(CommandCall& call) {
    Set(call, Variant(calvix::ColorModulate(call.LongArgument(1), call.LongArgument(2))));
}

void ColorAverage(CommandCall& call) {
    Set(call, Variant(calvix::ColorAverage(call.LongArgument(1), call.LongArgument(2))));
}

void ColorLerp(CommandCall& call) {
    const float amount = call.SingleArgument(3);
    Set(call, Variant(calvix::ColorLerp(call.LongArgument(1), call.LongArgument(2), amount)));
}

// ---------------------------------------------------------------- geometry


double Difference(const CommandCall& call, int32_t from, int32_t to) {
    // Computed in double precision, so fractions in the coordinates count.
    return ValueToDouble(call.Argument(to).Value) - ValueToDouble(call.Argument(from).Value);
}

// Arguments 1 to 3 are the first point and 4 to 6 the second. From (0, 0, 0) to (3, 4, 0) the
// distance is 5.
void GeometryDistance(CommandCall& call) {
    const double dx = Difference(call, 1, 4);
    const double dy = Difference(call, 2, 5);
    const double dz = Difference(call, 3, 6);
    Set(call, Variant(std::sqrt(dx * dx + dy * dy + dz * dz)));
}

// The coordinates are read as whole numbers here, whereas GeometryDistance keeps their fractions.
void GeometryDirection(CommandCall& call) {
    Set(call, Variant(AngleToPoint(call.LongArgument(1), call.LongArgument(2), call.LongArgument(3),
                                   call.LongArgument(4))));
}

// A range whose start lies past its end after wrapping crosses the angle pi:
// it holds the angles from the start up to pi and from -pi up to the end.
bool AngleInRange(float angle, float from, float to) {
    // Both ends are included. With a range from 3 to -3, the angle 3.1 is inside through the
    // second test and 0 is not.
    if (from <= to) return from <= angle && angle <= to;
    return angle >= from || angle <= to;
}

// All three angles are wrapped first, because AngleInRange compares them directly and needs them
// in the same turn. The answer is the number 1 or 0.
void GeometryIfDirection(CommandCall& call) {
    const float angle = WrapAngle(call.SingleArgument(1));
    const float from = WrapAngle(call.SingleArgument(2));
    const float to = WrapAngle(call.SingleArgument(3));
    Set(call, Variant(int32_t(AngleInRange(angle, from, to) ? 1 : 0)));
}

void GeometryDirectionDiff(CommandCall& call) {
    float difference = std::fabs(WrapAngle(call.SingleArgument(1)) - WrapAngle(call.SingleArgument(2)));
    // Two wrapped angles can differ by more than half a turn, and then the way round the other
    // side is shorter. For 3 and -3 the difference of 6 becomes about 0.28.
    if (difference > Pi) difference = TwoPi - difference;
    Set(call, Variant(difference));
}

}  // namespace

// A new command needs a handler above and an entry in this table; the loop registers each pair
// under its script name.
void RegisterColorCommands() {
    static const std::pair<const char*, CommandHandler> commands[] = {
        {"Color.RGB", &ColorRGB},
        {"Color.ARGB", &ColorARGB},
        {"Color.Modulate", &ColorModulate},
        {"Color.Average", &ColorAverage},
        {"Color.Lerp", &ColorLerp},
        {"Color.Alpha", &ColorAlpha},
        {"Color.Red", &ColorRed},
        {"Color.Green", &ColorGreen},
        {"Color.Blue", &ColorBlue},
        {"Color.Chroma", &ColorChroma},
        {"Color.Saturation", &ColorSaturation},
        {"Color.Lightness", &ColorLightness},
        {"Geometry.Distance", &GeometryDistance},
        {"Geometry.Direction", &GeometryDirection},
        {"Geometry.IfDirection", &GeometryIfDirection},
        {"Geometry.DirectionDiff", &GeometryDirectionDiff},
    };
    for (const auto& [name, handler] : commands) RegisterGlobalCommand(name, handler);
}

}  // namespace tk
