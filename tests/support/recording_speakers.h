#pragma once

// A session port that records what the speakers ask of the audio: the
// looping channels started, stopped, placed and moved, and the errors.

#include "engine/load/session_port.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace tk::test {

struct PlacedChannel {
    uint32_t channel;
    Vector3 at;
    float nearest, farthest, inner, outer, direction;
};

class SpeakerAudio : public NullSessionPort {
public:
    uint32_t StartLoopingChannel(int32_t sound, float volume) override {
        started.emplace_back(sound, volume);
        return nextChannel++;
    }
    void StopChannel(uint32_t channel) override { stopped.push_back(channel); }
    void PlayChannelAt(uint32_t channel, const Vector3& at, float nearest, float farthest, float inner, float outer,
                       float direction) override {
        placed.push_back({channel, at, nearest, farthest, inner, outer, direction});
    }
    void MoveChannel(uint32_t channel, const Vector3& at) override { moved.emplace_back(channel, at); }
    void ReportError(const QString& text) override { errors.push_back(text); }

    std::vector<QString> errors;
    std::vector<std::pair<int32_t, float>> started;
    std::vector<uint32_t> stopped;
    std::vector<PlacedChannel> placed;
    std::vector<std::pair<uint32_t, Vector3>> moved;
    uint32_t nextChannel = 40;
};

}  // namespace tk::test
