#pragma once

#include <cstddef>
#include <string>

class Runtime;

// What the player sees instead of a scene that cannot be built (a broken level file, a missing
// scene list, a build index that does not exist): the message on screen, a way back to the main
// menu when there is one, and a way out. Never a blank window.
namespace ErrorScreen {

// Builds the screen's objects into the scene being built (or, before any scene, into the
// runtime). The message is shown as plain text, never as markup.
void Show(Runtime& runtime, const std::string& message);

// How many times an error screen was shown since the program started: a headless run that
// showed one failed and exits non-zero.
[[nodiscard]] std::size_t ShownCount();

}  // namespace ErrorScreen
