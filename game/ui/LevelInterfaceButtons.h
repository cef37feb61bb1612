#pragma once

#include <string_view>

class Runtime;
class Button;

// The buttons of a level's interface by what they do, for whatever presses them from code: the
// keyboard shortcuts, the autoplay bot and the tests. A press goes through the button itself
// (Button::Click), so a button that is hidden or not usable does nothing, as for a finger.
//
// Names: "plant", "information", "bombs" (of the button group in use), "pause", "continue" (the
// start sequence's tap), "item0" ... "item9" and "done" (the bomb panel), "resume",
// "pause-restart", "pause-menu", "next", "win-menu", "retry", "lose-menu", "tuto-next" and
// "tuto-close" (the tutorial's step).
namespace LevelInterfaceButtons {
[[nodiscard]] Button* Find(Runtime& runtime, std::string_view name);
// Whether the button is there, shown, usable and not covered now.
[[nodiscard]] bool Usable(Runtime& runtime, std::string_view name);
// Presses it; false when it is not there, hidden or not usable.
bool Press(Runtime& runtime, std::string_view name);
}  // namespace LevelInterfaceButtons
