#pragma once

class Runtime;

// The main menu, the story and the loading scene are built by the front end, which comes with its
// own work. Until then each of these scenes holds a camera over an empty backdrop, and the first
// screen only offers a developer's way into the first level: nothing here plays the menu, tells
// the story, keeps hearts or coins, or loads through the loading scene.
void BuildMainMenuPlaceholder(Runtime& runtime);
void BuildStoryPlaceholder(Runtime& runtime);
void BuildLoadingPlaceholder(Runtime& runtime);
