/*
 * Overwrites the whole shared precedence table, so calling again restores the same values.
 */
#include "engine/language/operator_precedence.h"

namespace tk {

void FillOperatorPrecedence() { OperatorPrecedence = MakeOperatorPrecedence(); }

}  // namespace tk
