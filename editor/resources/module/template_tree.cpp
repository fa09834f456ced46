/*
 * Builds the parent table of the template picker from ActorTemplates and refuses links that would
 * close a loop, so a walk up the table ends at the root.
 */
#include "editor/resources/module/template_tree.h"

#include "engine/model/resources.h"

namespace tk {

namespace {

// True when node is ancestor or the ancestor itself.
bool IsWithin(const std::vector<int32_t>& parents, int32_t node, int32_t ancestor) {
    for (int32_t at = node; at != TemplateTreeRoot; at = parents[size_t(at)])
        if (at == ancestor) return true;
    return false;
}

}  // namespace

std::vector<int32_t> TemplateTreeParents() {
    const auto count = int32_t(ActorTemplates.size());
    std::vector<int32_t> parents(size_t(count), TemplateTreeRoot);
    // If 2 and 5 name each other, 5 goes under 2 first; 2 then finds its parent 5 within itself
    // and stays under the root.
    for (int32_t i = count - 1; i >= 0; --i) {
        const int32_t parent = ActorTemplates[size_t(i)].Parent();
        if (parent >= 0 && parent < count && !IsWithin(parents, parent, i)) parents[size_t(i)] = parent;
    }
    return parents;
}

bool IsPickableTemplate(int32_t index) {
    return index >= 0 && index < int32_t(ActorTemplates.size()) && ActorTemplates[size_t(index)].Placeable != 0;
}

}  // namespace tk
