#pragma once

class Runtime;

// The three scenes before the levels, built from code with the game's own art: the main menu
// (build index 0) with its shop, illustrations and settings pages, the story (1) and the loading
// scene "LoadingScene" (2).
void BuildMainMenuScene(Runtime& runtime);
void BuildStoryScene(Runtime& runtime);
void BuildLoadingScene(Runtime& runtime);

// Makes the language kept in the preferences the current one (English when none is kept).
void ApplySavedLanguage();
