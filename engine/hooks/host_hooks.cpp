/*
 * Keeps one shared hooks pointer that is never null, so Hooks() dereferences it unchecked.
 */
#include "engine/hooks/host_hooks.h"

namespace tk {

namespace {
NullHostHooks nullHooks;
HostHooks* currentHooks = &nullHooks;
}  // namespace

HostHooks& Hooks() { return *currentHooks; }

void SetHostHooks(HostHooks* hooks) { currentHooks = hooks ? hooks : &nullHooks; }

}  // namespace tk
