#pragma once

// The question for a new number of list entries, asked with an input box and
// an OK/Cancel box over the owner.

#include <QString>

#include <cstdint>

class QWidget;

namespace tk {

// See AskNewCount of editor_services.h: count is an upper bound, minimum
// and maximum bound the number of entries; returns the count on entry.
int32_t AskNewCount(int32_t& count, const QString& what, int32_t minimum, int32_t maximum, QWidget* owner);

}  // namespace tk
