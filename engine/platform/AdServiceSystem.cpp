/*
 * Looks up the service on each call, so a newly installed one is pumped from then on.
 */
#include "platform/AdServiceSystem.h"

#include "core/Runtime.h"
#include "platform/AdService.h"

void AdServiceSystem::AfterUpdate(float /*deltaTime*/) {
  AdService::Instance().Pump(runtime_.RealTimeExact());
}
