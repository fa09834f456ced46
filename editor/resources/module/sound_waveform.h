#pragma once

// The loudness of a sound over its whole length as a picture: one column
// per time step, a bar centred on the middle row whose height follows the
// loudest level of that step, dark blue at the middle to light blue at the
// ends. The picture fills from left to right; after each new column the
// caller's step shows it and lets the window system run, during which the
// shared state flag may be cleared to stop the drawing.

#include "engine/base/types.h"

#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdint>
#include <functional>

namespace tk {

// Entry 0 black, then entries 1 to H / 2 (rounded, halves to even) from
// dark to light blue. Capped at 256 entries and components at 255, so that
// tall pictures keep an 8-bit table.
QList<QRgb> WaveformColorTable(int height);

// The state flag: 1 while a drawing runs, 0 otherwise.
using WaveformState = int32_t;

// Called after each new column with the picture so far.
using WaveformStep = std::function<void(const QImage& picture)>;

// Draws the bytes' waveform into a width x height 8-bit picture, calling
// step after each column. A running drawing (state 1) is told to stop
// first. Returns the finished picture, or a null image when the bytes
// cannot be decoded (the target is then to be cleared). State is 0 on
// return.
QImage DrawWaveform(const Bytes& audio, WaveformState& state, int width, int height, const WaveformStep& step);

}  // namespace tk
