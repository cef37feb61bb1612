/*
 * Replaces files so that the target path holds either the old content or the complete new one.
 * Write fills a temporary file beside the target, flushes it, renames it over the target and then
 * syncs the folder; that order is what gives the guarantee. A failure before the rename throws
 * FileError, and the TemporaryFile destructor cleans up. Errors name the target, not the temporary
 * file.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Empty unless a test sets it; Write calls it between the two halves of the data.
AtomicFile::InterruptHook g_interruptHook;

// Reads errno, so it must be called right after the failing call.
std::string ErrnoText(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Closes the descriptor and removes the temporary file unless the write got as far as the
// rename, so a failed save leaves no half-written file behind.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  // A copy would close the same descriptor and unlink the same path a second time.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }

  void Open(const std::string& target) {
    // O_TRUNC empties a temporary file left over from an interrupted run.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw FileError(target, ErrnoText("cannot create temporary file"));
  }

  void WriteAll(const std::string& target, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw FileError(target, ErrnoText("cannot write"));
      }
      // write may accept fewer bytes than asked: if it takes 6 of 10, the next round sends the
      // remaining 4 from data + 6.
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }

  void SyncAndClose(const std::string& target) {
    // Must come before the rename, or a power cut could leave the new name pointing at data that
    // never reached the disk.
    if (::fsync(fd_) != 0) throw FileError(target, ErrnoText("cannot flush to disk"));
    // Cleared before closing, so the destructor does not close the descriptor again if close
    // reports an error.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw FileError(target, ErrnoText("cannot close"));
  }

  void RenameOnto(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      throw FileError(target, ErrnoText("cannot replace file"));
    }
    // From here the temporary path no longer exists, and the destructor must not unlink it.
    committed_ = true;
  }

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

// "saves/a.dat" gives "saves", "a.dat" gives "." and "/a.dat" gives "/".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself durable. Some file systems refuse to sync a folder; the new content is
// already in place by then, so a refusal must not turn a finished save into a reported failure.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

// Staying in the target's folder keeps both on one file system, which rename requires.
std::string AtomicFile::TemporaryPathFor(const std::string& path) {
  return path + ".tmp";
}

void AtomicFile::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
  TemporaryFile temp(TemporaryPathFor(path));
  temp.Open(path);
  // 5 bytes are written as 2 and 3. Empty input skips both writes and produces an empty file.
  const std::size_t firstPart = bytes.size() / 2;
  temp.WriteAll(path, bytes.data(), firstPart);
  if (g_interruptHook) g_interruptHook(temp.Path());
  temp.WriteAll(path, bytes.data() + firstPart, bytes.size() - firstPart);
  temp.SyncAndClose(path);
  temp.RenameOnto(path);
  SyncFolder(FolderOf(path));
}

void AtomicFile::Write(const std::string& path, const std::string& text) {
  Write(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size()));
}

std::vector<std::uint8_t> AtomicFile::Read(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, ErrnoText("cannot open"));
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0) {
      if (errno == EINTR) continue;
      // The text is taken before close, which may overwrite errno.
      const std::string reason = ErrnoText("cannot read");
      ::close(fd);
      throw FileError(path, reason);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

// True for folders as well; any stat failure counts as absent.
bool AtomicFile::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A file that was already gone gives false; other failures throw.
bool AtomicFile::Remove(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  throw FileError(path, ErrnoText("cannot delete"));
}

void AtomicFile::SetInterruptHookForTesting(InterruptHook hook) {
  g_interruptHook = std::move(hook);
}
