#pragma once

// Actor templates "T0".. made from one record, each with its own identifier
// and the parent given for it (linked by identifier too).

#include "engine/model/resources.h"

#include <vector>

namespace tk::test {

inline void MakeTemplateChain(const std::vector<int32_t>& parents, const ActorTemplate& start = {}) {
    ActorTemplates.assign(parents.size(), start);
    for (size_t k = 0; k < parents.size(); ++k) {
        ActorTemplate& t = ActorTemplates[k];
        t.Name = QStringLiteral("t%1").arg(k);
        t.DisplayName = QStringLiteral("T%1").arg(k);
        t.IdEditable = false;
        t.Id.bytes[0] = uint8_t(k + 1);
        t.Id.bytes[15] = 0xA5;
    }
    for (size_t k = 0; k < parents.size(); ++k) {
        Actor& base = ActorTemplates[k].BaseActor;
        base.TemplateIndex = parents[k];
        if (parents[k] >= 0) base.TemplateId = ActorTemplates[size_t(parents[k])].Id;
    }
}

}  // namespace tk::test
