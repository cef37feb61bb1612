#pragma once

#include <stdexcept>
#include <string>

// A game data file (a level, the scene list) says something the game cannot use. The message
// names the file, the place inside it and what was expected; whoever loads the file reports it
// and keeps running without the broken data.
class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& message) : std::runtime_error(message) {}
};
