#pragma once

// The game loop of a play session: each pass sleeps and pumps the window
// system, keeps the device usable, measures the game time of the pass, runs
// the frame update and draws the frame, and switches between windowed and
// full-screen display on left Alt + Enter. The whole loop runs under one
// error trap whose report names LoopPhase and LoopStep.

#include <QString>

#include <cstdint>

namespace tk {

// The step inside the phase being run, for the error report.
extern int32_t LoopStep;
// FrameElapsed as it was just before the update: the pass's time, which a
// loading frame run inside the update does not change.
extern int32_t StepElapsed;
// The tick of the previous measurement; 0 when time is not measured.
extern int32_t LastFrameTick;
// Set when the loop ended through its error report; the loop never clears it.
extern bool LoopFailed;
// The maker's web address that the error boxes name; empty leaves that
// sentence out.
extern QString MakerWebAddress;

// The frame clock: FrameElapsed and LastFrameTick from the tick count
// (while playing, or while the host asks for it), bounded by
// MinimumFramerate, and the audio fed while playing.
void MeasureFrameTime();

void RunGameLoop();

// One frame of the loading screen run from inside the update (a map or a
// saved game being loaded): it measures its own time, updates with
// IsLoadingFrame set and draws, then gives the pass back its LoopPhase,
// LoopStep, FrameElapsed and IsLoadingFrame.
void RunLoadingFrame();

// Part of every reset of the data: LastFrameTick becomes the current tick,
// so that the next frame does not count the time the reset took.
void ResetLoopRunState();

// The run log's line and the box of an error that ended the loop, and
// LoopFailed set.
void ReportLoopError(int32_t number);

}  // namespace tk
