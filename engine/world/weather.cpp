#include "engine/world/weather.h"

#include "engine/model/resources.h"

#include <algorithm>

namespace tk {

int32_t GetEffectDuration(int32_t effect) {
    if (effect < 0 || size_t(effect) >= Effects.size()) return 0;
    const Effect& e = Effects[size_t(effect)];
    const int32_t lastStep = int32_t(e.Timeline.size()) - 1;
    if (lastStep >= 0) return (e.SequenceFrameDuration < 1 ? 100 : e.SequenceFrameDuration) * lastStep;
    if (e.Graphics.empty()) return 0;
    const EffectFrame& f = e.Graphics.front();
    // Repeated bursts: the last burst starts after all the intervals.
    if (f.Mode == 2 && (f.ParticleLimitMin > 0 || f.ParticleLimitMax > 0))
        return std::max(f.ParticleLifetime[0], f.ParticleLifetime[1]) +
               (std::max(f.ParticleLimitMin, f.ParticleLimitMax) - 1) *
                   std::max(f.EmissionInterval[0], f.EmissionInterval[1]);
    return int32_t(f.FrameCount) * f.FrameDuration - 1;
}

}  // namespace tk
