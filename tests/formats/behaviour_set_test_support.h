#pragma once

// Helpers of the input-set, custom-event, actor-template and legacy-set file
// tests: a fixture that also empties their lists, the input controls and
// the default actor, and the stored blocks those files take from formats
// tested elsewhere (event scripts, actors).

#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/map_file.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "resource_set_test_support.h"

#include <cstring>

namespace tk::testing {

// ResourceSetTest resets every global before and after each test.
class BehaviourSetTest : public ResourceSetTest {};

// The stored block of a script, as the event-script writer makes it.
inline Bytes ScriptBlock(const EventScript& script) {
    ByteStream stream;
    WriteEventScript(stream, script, false, false);
    stream.Trim();
    return stream.buffer;
}

// A script whose block holds its text.
inline EventScript TextScript(const QString& text) {
    EventScript script;
    script.Text = text;
    script.NodeClusters.resize(1);  // one cluster without nodes: stored as it is
    script.HasClusterList = true;
    return script;
}

// The stored record of an actor as map files hold it.
inline Bytes ActorBlock(const Actor& actor) {
    ByteStream stream;
    WriteActor(actor, stream, false);
    stream.Trim();
    return stream.buffer;
}

// The file with its version word replaced.
inline Bytes WithVersion(Bytes bytes, int32_t version) {
    std::memcpy(bytes.data(), &version, 4);
    return bytes;
}

}  // namespace tk::testing
