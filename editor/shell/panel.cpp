/*
 * Keeps a single process-wide table of panel factories by kind, in which registering a kind again
 * replaces its earlier factory.
 */
#include "editor/shell/panel.h"

#include <map>
#include <utility>

namespace tk {

namespace {

std::map<int32_t, PanelFactory>& Factories() {
    static std::map<int32_t, PanelFactory> factories;
    return factories;
}

}  // namespace

void PanelFactories::Register(int32_t kind, PanelFactory factory) { Factories()[kind] = std::move(factory); }

const PanelFactory* PanelFactories::Find(int32_t kind) {
    auto found = Factories().find(kind);
    // An empty function counts as none, so a non-null result can be called.
    return found == Factories().end() || !found->second ? nullptr : &found->second;
}

void PanelFactories::Reset() { Factories().clear(); }

}  // namespace tk
