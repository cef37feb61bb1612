/*
 * Implements the parts of Component that need the full runtime: sequences and scheduled calls go
 * to the runtime or its scheduler with this component as their owner, and SetEnabled keeps
 * OnEnable and OnDisable paired. The object and runtime pointers start null, so these calls must
 * wait until both are set.
 */
#include "core/Component.h"

#include <cstring>

#include "core/Runtime.h"
#include "core/SceneObject.h"

Component::~Component() {
  RefTargets::CountEnd();
}

Transform& Component::GetTransform() const {
  return object_->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
  // The null test comes before the object is used, so an unattached component simply answers
  // false.
  return enabled_ && !destroyed_ && object_ != nullptr && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) {
    GetRuntime().ActivateComponent(*this);
  } else if (enabledCalled_) {
    // Disabling a component (unlike deactivating its object) leaves its sequences running.
    enabledCalled_ = false;
    // The flag and the stage lists are settled before OnDisable runs, so code called from there
    // finds the component already off.
    GetRuntime().LeaveStages(*this);
    OnDisable();
  }
}

SequenceHandle Component::StartSequence(TimedSequence sequence) {
  return GetRuntime().StartSequenceOn(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& sequence) {
  GetRuntime().scheduler_.Stop(sequence);
  sequence.Reset();
}

void Component::StopAllSequences() {
  GetRuntime().scheduler_.StopAllOf(*this);
}

int Component::RunningSequenceCount() const {
  return sequenceCount_;
}

void Component::CancelAllSchedules() {
  GetRuntime().scheduler_.Cancel(*this, nullptr);
}

void Component::ScheduleInternal(MethodId id, std::function<void()> call, float delay,
                                 float period) {
  GetRuntime().AddScheduledCall(*this, id, std::move(call), delay, period);
}

void Component::CancelScheduleInternal(const MethodId& id) {
  GetRuntime().scheduler_.Cancel(*this, &id);
}

bool Component::IsScheduledInternal(const MethodId& id) const {
  return GetRuntime().scheduler_.Has(*this, id);
}

bool Component::MethodId::operator==(const MethodId& o) const {
  // Type infos are compared by value, since one type may have several at different addresses.
  // MethodKey starts from zeroed bits, so unused bytes match; an id without a type equals nothing,
  // not even itself.
  return type != nullptr && o.type != nullptr && *type == *o.type &&
         std::memcmp(bits, o.bits, sizeof(bits)) == 0;
}
