#pragma once

// The operators of the script language as the executor applies them: each
// picks number or text mode from its operands, then computes through the
// tagged-value rules.

#include "engine/base/variant.h"

#include <cstdint>

namespace tk {

// A binary operator (every code but Not) on the two operands.
Variant ApplyBinaryOperator(uint8_t code, const Variant& left, const Variant& right);
// Not of one operand.
Variant ApplyNotOperator(const Variant& operand);

}  // namespace tk
