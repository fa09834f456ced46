#pragma once

// Small procedures every part of the engine calls: rounding and limiting
// numbers, the money text, text prefix and suffix tests, the user's special
// folders and the plain file helpers. None of them keeps state.

#include <QString>

#include <cstdint>

namespace tk {

// The smallest whole number not below x; beyond the Long range the nearest
// Long, and 0 for NaN.
int32_t RoundUp(double x);

// The angle folded into [0, c) with c the Single 0x40C90FDA (6.283185).
float ModuloTwoPi(float angle);

// a mod b folded into 0 .. b-1 (for negative a, (b + a mod b) mod b, mod
// keeping the dividend's sign). Never fails: 0 for b = 0.
int32_t PositiveModulo(int32_t a, int32_t b);

int32_t MinLong(int32_t a, int32_t b);
int32_t MaxLong(int32_t a, int32_t b);
uint8_t MinByte(uint8_t a, uint8_t b);
uint8_t MaxByte(uint8_t a, uint8_t b);

// The minimum is tested first: with minimum > maximum every value below the
// minimum gives the minimum and every other value the maximum.
int32_t Clamp(int32_t value, int32_t minimum, int32_t maximum);

// "$", the whole part (rounded down), ".", two cent digits (halves to even).
// The amount is a Currency: a 64-bit integer scaled by 10,000.
QString FormatMoney(int64_t amount);

// Prefix and suffix tests on lower-cased texts; the empty prefix always matches.
bool StartsWithText(const QString& text, const QString& prefix);
bool EndsWithText(const QString& text, const QString& suffix);

// The user's documents (5) or the common application data folder (35),
// created when missing. With create, the company-name and title subfolders
// are made too (failures ignored) and the path ends in them. Any other number
// raises "Could not find special folder <n>.".
QString GetSpecialFolder(int32_t folder, bool create);

// True when anything (a file or a folder) is at the path.
bool FileExists(const QString& path);
// Deletes the file at the path when there is one; reports nothing.
void DeleteFileIfExists(const QString& path);

}  // namespace tk
