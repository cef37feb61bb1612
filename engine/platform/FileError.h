#pragma once

#include <stdexcept>
#include <string>

// A file in the data folder could not be read, written or removed. Carries the path and the
// operating system's reason so the message tells a player or developer what went wrong where.
class FileError : public std::runtime_error {
 public:
  FileError(std::string path, std::string reason)
      : std::runtime_error("'" + path + "': " + reason),
        path_(std::move(path)),
        reason_(std::move(reason)) {}

  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] const std::string& Reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};
