#pragma once

#include <stdexcept>
#include <string>

// A save file could not be written, or holds something that is not a save: the operation that
// wanted the value is abandoned and the file is left as it is for the player to keep or reset.
class SaveFileError : public std::runtime_error {
 public:
  SaveFileError(std::string path, const std::string& reason)
      : std::runtime_error("save file '" + path + "': " + reason), path_(std::move(path)) {}

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
