#pragma once

#include <string>
#include <vector>

class Runtime;

// Opens one page of the front end by itself, as if a player had pressed their way there
// (`cindervale --show shop`): for looking at pages and taking their pictures. Pages: "menu",
// "hearts", "shop", "illustrations", "bombs", "bomb-info", "buildings", "building-info",
// "settings", "information", "reset", and "loading" (the loading scene on its way to the first
// level). Call it after the first scene was asked for; false (and nothing happens) for an
// unknown page.
bool ShowFrontEndPage(Runtime& runtime, const std::string& page);
[[nodiscard]] const std::vector<std::string>& FrontEndPageNames();
