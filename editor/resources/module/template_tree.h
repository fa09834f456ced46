#pragma once

// Where the template picker shows each actor template: under the template
// it inherits from, or under the root, and which templates may be chosen.

#include <cstdint>
#include <vector>

namespace tk {

inline constexpr int32_t TemplateTreeRoot = -1;

// Per template, the template it stands under (TemplateTreeRoot for the
// root). Parents are placed from the last template down: a parent out of
// range leaves the template under the root, and a move that would put a
// template under itself or its own descendant is not made.
std::vector<int32_t> TemplateTreeParents();

// True for a template of ActorTemplates that may be placed on a map.
bool IsPickableTemplate(int32_t index);

}  // namespace tk
