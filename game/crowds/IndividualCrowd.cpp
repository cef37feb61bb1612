/*
 * Runs one walker from set-up to removal. Hurting and healing change the hit points and put up a
 * fresh bar; the per-frame step moves the newest bar along and starts the death sequence once the
 * points run out. That sequence corrects the level's head count first and plays the effects after
 * a short wait. Police and other kinds reuse these steps by overriding the head count, the full
 * hit points or the set-up.
 */
#include "crowds/IndividualCrowd.h"

#include "audio/SoundPlayer.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "nav/PathAgent.h"
#include "render/Animator.h"
#include "render/SpriteRenderer.h"
#include "tween/TransformTweens.h"

void IndividualCrowd::SetUp() {
  TakeCommonReferences();
  hp = crowdData.normalCrowdFullHP;
  // The share of the bar one hit point is worth: with 4 full points it is 0.25.
  hpPercentage = 1.f / static_cast<float>(crowdData.normalCrowdFullHP);
  // The last child is the death effect, every child before it a look.
  PickRandomSkin(1);
}

void IndividualCrowd::TakeCommonReferences() {
  if (auto* agent = Object().GetInChildren<PathAgent>(true)) {
    aiPath = agent->HandleAs<PathAgent>();
    ownAgent_ = agent;
  }
  // The level's death sound is one of its root objects: looked for among the roots alone, the
  // search does not walk the whole city for each of thousands of people.
  if (SceneObject* player = GetRuntime().Find("/DeathPlayer")) {
    if (auto* sound = player->Get<SoundPlayer>()) deathPlayer = sound->HandleAs<SoundPlayer>();
  }
  if (auto* controller = GetRuntime().FindObjectOfType<InLevelController>()) {
    inLevelController = controller->HandleAs<InLevelController>();
  }
}

// Switches all looks off and then one on, so exactly one is shown. The chosen look also supplies
// the sprite and the animator that FixedUpdate feeds.
void IndividualCrowd::PickRandomSkin(std::size_t nonSkinChildren) {
  SceneObject& self = Object();
  const std::size_t count = self.ChildCount();
  crowdSkins.clear();
  // Written as a sum because count - nonSkinChildren would wrap around, being unsigned, when there
  // are fewer children than that.
  for (std::size_t i = 0; i + nonSkinChildren < count; ++i) {
    SceneObject* skin = self.Child(i);
    crowdSkins.push_back(skin->Handle());
    skin->SetActive(false);
  }
  if (crowdSkins.empty()) return;
  const int pick = Random::Int(0, static_cast<int>(crowdSkins.size()) - 1);
  SceneObject* chosen = crowdSkins[static_cast<std::size_t>(pick)].Get();
  chosen->SetActive(true);
  if (auto* sprite = chosen->GetInChildren<SpriteRenderer>(true)) {
    currentSkinSprite = sprite->sprite;
  }
  if (auto* animator = chosen->GetInChildren<Animator>(true)) {
    crowdAnimator = animator->HandleAs<Animator>();
    ownAnimator_ = animator;
    speedParameter_ = animator->ParameterIndex("Speed");
  }
}

// For a member with a single fixed look: nothing is drawn at random, crowdSkins is left as it is
// and the child's active state is not touched.
void IndividualCrowd::UseFirstChildAsLook() {
  SceneObject* look = Object().Child(0);
  if (look == nullptr) return;
  if (auto* sprite = look->GetInChildren<SpriteRenderer>(true)) currentSkinSprite = sprite->sprite;
  if (auto* animator = look->GetInChildren<Animator>(true)) {
    crowdAnimator = animator->HandleAs<Animator>();
    ownAnimator_ = animator;
    speedParameter_ = animator->ParameterIndex("Speed");
  }
}

// Only lowers the points; PerFrameStep is what notices that they reached zero and starts the
// death.
void IndividualCrowd::HPController(int hurtValue, int timeToDestroy) {
  hp -= hurtValue;
  ShowHPBar(timeToDestroy);
}

void IndividualCrowd::HPAddingController(int healValue, int timeToDestroy) {
  const std::int32_t full = FullHP();
  // With 10 full points and a heal of 3, 7 becomes 10, 8 is capped at 10, and a member already at
  // 10 returns without showing a bar.
  if (hp <= full - healValue) {
    hp += healValue;
  } else if (hp == full) {
    return;
  } else {
    hp = full;
  }
  ShowHPBar(timeToDestroy);
}

void IndividualCrowd::ShowHPBar(int timeToDestroy) {
  InLevelController* controller = inLevelController.Get();
  if (controller == nullptr) return;
  SceneObject* bar = controller->HPBarInstantiator();
  if (bar == nullptr) return;
  hpBar = bar->Handle();
  SceneObject* filler = bar->Child(0);
  currentHpBar = filler != nullptr ? filler->Handle() : Ref<SceneObject>();
  if (filler != nullptr) {
    // With 3 of 4 points left the share is 0.75: the filler shrinks to that width and moves to x =
    // -0.01, while a full bar sits at 0.
    const float share = hpPercentage * static_cast<float>(hp);
    Tweens::ScaleX(filler->GetTransform(), share, 0.5f);
    Tweens::LocalMoveX(filler->GetTransform(), (share - 1.f) / 25.f, 0.5f);
  }
  // The extra 0.3 seconds leave time for the closing shrink in WaitForHPBarDeactive.
  GetRuntime().Destroy(*bar, static_cast<float>(timeToDestroy) + 0.3f);
  StartSequence(WaitForHPBarDeactive(timeToDestroy));
}

TimedSequence IndividualCrowd::WaitForHPBarDeactive(int timeToDestroy) {
  co_await Wait(static_cast<float>(timeToDestroy));
  // The bar that is current now: a later hurt's bar shrinks early, the older bar stays as it is.
  if (SceneObject* bar = hpBar.Get()) Tweens::ScaleX(bar->GetTransform(), 0.f, 0.3f);
}

void IndividualCrowd::PerFrameStep() {
  // Only the newest bar follows the member, as hpBar is overwritten each time one is shown.
  if (SceneObject* bar = hpBar.Get()) {
    const Vec2 at = GetTransform().Position();
    bar->GetTransform().SetPosition({at.x + hpBarOffset.x, at.y + hpBarOffset.y});
  }
  // The points stay at or below zero while the death plays, so the flag is what keeps the sequence
  // from starting, and the death from being counted, in every later frame.
  if (hp <= 0 && !isKilling) {
    StartSequence(WaitForDeath());
    isKilling = true;
  }
}

void IndividualCrowd::FixedUpdate() {
  // Every member does this every physics step, so it reads its own look's animator and its own
  // path agent straight: both live in the member's own tree and go only with it.
  Animator* animator = ownAnimator_;
  PathAgent* agent = ownAgent_;
  if (animator == nullptr || agent == nullptr) return;
  animator->SetFloat(speedParameter_, agent->Velocity().Length());
}

// Pointers to the controller's members let WaitForDeath and RandomRemove serve every kind
// unchanged; an override only names other counters.
IndividualCrowd::Headcount IndividualCrowd::CountedIn() const {
  return {&InLevelController::crowdsNumber, &InLevelController::currentCivilianCount,
          &InLevelController::DeductCivilianNumber, 12};
}

TimedSequence IndividualCrowd::WaitForDeath() {
  // Counted before the wait, so the level's numbers are right at once although the body stays a
  // little longer.
  if (InLevelController* controller = inLevelController.Get()) {
    controller->killedNumber += 1;
    (controller->*CountedIn().deduct)(true);
  }
  co_await Wait(0.4f);
  DeathEffects();
}

void IndividualCrowd::DeathEffects() {
  if (SoundPlayer* sound = deathPlayer.Get()) sound->Play();
  Runtime& runtime = GetRuntime();
  if (SceneObject* effect = deathEffect.Get()) {
    effect->SetActive(true);
    // Detached so that the effect outlives the member, which is destroyed after 0.15 seconds while
    // the effect stays for 0.5, and does not shrink with it.
    effect->SetParent(nullptr);
    runtime.Destroy(*effect, 0.5f);
  }
  Tweens::ScaleX(GetTransform(), 0.f, 0.3f);
  runtime.Destroy(Object(), 0.15f);
}

void IndividualCrowd::RandomRemove() {
  const Headcount count = CountedIn();
  // For a civilian the draw is 0 to 11 and only 0 goes on, one check in 12.
  const int draw = Random::Int(0, count.leaveOneIn - 1);
  InLevelController* controller = inLevelController.Get();
  if (draw != 0 || controller == nullptr) return;
  // Leaves only while there is a surplus: with 40 wanted, one of 41 walkers may go, but none of
  // 40. It is not a death, so killedNumber stays the same and no effects play.
  if (controller->*count.wanted < controller->*count.walking) {
    (controller->*count.deduct)(false);
    GetRuntime().Destroy(Object());
  }
}
