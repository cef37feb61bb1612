#pragma once

#include <string>

// A sprite named by its asset name; the render layer turns the name into a texture when drawing.
using SpriteRef = std::string;
