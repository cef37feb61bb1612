#pragma once

class Runtime;

// Fills the runtime's scene list in build order: 0 the main menu, 1 the story, 2 "LoadingScene",
// 3 and on the levels. The app calls it once at start-up, before it loads the first scene.
void RegisterScenes(Runtime& runtime);

// Fills the scene list with the widget gallery alone (cindervale --gallery): one scene that shows
// every widget and effect of the engine at work.
void RegisterGallery(Runtime& runtime);
