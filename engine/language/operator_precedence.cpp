#include "engine/language/operator_precedence.h"

namespace tk {

PrecedenceTable OperatorPrecedence = MakeOperatorPrecedence();

void FillOperatorPrecedence() { OperatorPrecedence = MakeOperatorPrecedence(); }

}  // namespace tk
