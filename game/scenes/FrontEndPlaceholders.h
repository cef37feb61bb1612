#pragma once

class Runtime;

// The main menu, the story and the loading scene are built by the front end, which comes with its
// own work. Until then each of these scenes holds only a camera over an empty backdrop: nothing
// here plays the menu, tells the story or loads the next scene.
void BuildMainMenuPlaceholder(Runtime& runtime);
void BuildStoryPlaceholder(Runtime& runtime);
void BuildLoadingPlaceholder(Runtime& runtime);
