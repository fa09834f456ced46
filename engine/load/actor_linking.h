#pragma once

// Actor linking and actor templates: an actor's references resolved by
// identifier, what its template dictates taken over, its collision rebuilt;
// templates applied parent first.

#include "engine/model/actor.h"

#include <cstdint>

namespace tk {

// Resolves the actor's references. keepOwnData: the actor keeps what it
// holds (a map's actors after a load); otherwise a placed copy of a template
// that allows no changes becomes the template's base actor. templateRecord:
// the actor is a template's own record. The actor may live in Maps: linking
// resolves only interface references, which never add to Maps.
void LinkActor(Actor& actor, bool keepOwnData, bool templateRecord);
// Takes over from a template's actor record what the actor leaves to it
// (index -3) and adds what adds up; templateIndex -1 when it is not a
// template's own record.
void ApplyTemplateToActor(Actor& actor, const Actor& templateActor, int32_t templateIndex);
// A new actor made from a template (its base or its default actor).
void ActorFromTemplate(Actor& actor, int32_t templateIndex, bool useBaseActor);
// The template an actor placed from this one is recorded as.
int32_t RootTemplate(int32_t templateIndex);
// Applies every template in parent-first order, breaking cycles.
void ApplyTemplateInheritance();

}  // namespace tk
