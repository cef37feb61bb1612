/*
 * Checks that a file being rewritten holds either its old or its new content, never a mixture,
 * whether the write succeeds, throws or loses its process. New content goes to a temporary file
 * beside the target first, and a hook interrupts the write at that stage. Two tests fork a child
 * to do the writing, so that the parent can inspect what its death leaves behind.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "engine/platform/TempDataFolder.h"
#include "platform/AtomicFile.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

class AtomicFileTest : public testing::Test {
 protected:
  // The hook is static, so one left in place would interrupt the writes of later tests.
  void TearDown() override { AtomicFile::SetInterruptHookForTesting({}); }
  TempDataFolder folder_;
};

TEST_F(AtomicFileTest, WriteReplacesTheWholeFileAndLeavesNothingElse) {
  const std::string path = folder_.File("save");
  AtomicFile::Write(path, std::string("a much longer first content"));
  // The second text is shorter on purpose: overwriting in place would leave the tail of the first
  // behind it.
  AtomicFile::Write(path, std::string("short"));
  EXPECT_EQ(AtomicFile::Read(path), Bytes("short"));
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"save"});

  // Empty content gives an existing, empty file, which Read returns without throwing.
  AtomicFile::Write(path, std::string());
  EXPECT_TRUE(AtomicFile::Read(path).empty());
}

TEST_F(AtomicFileTest, FailuresNameThePathAndTheReason) {
  const std::string missing = folder_.File("missing");
  try {
    (void)AtomicFile::Read(missing);
    FAIL() << "reading a missing file must throw";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Path(), missing);
    EXPECT_NE(std::string(error.what()).find(missing), std::string::npos);
    EXPECT_NE(error.Reason().find("No such file"), std::string::npos) << error.Reason();
  }
  // Write does not create missing parent folders; it throws.
  const std::string inMissingFolder = folder_.File("no-such-folder/save");
  EXPECT_THROW(AtomicFile::Write(inMissingFolder, std::string("x")), FileError);

  EXPECT_FALSE(AtomicFile::Exists(missing));
  EXPECT_FALSE(AtomicFile::Remove(missing));
  AtomicFile::Write(missing, std::string("x"));
  EXPECT_TRUE(AtomicFile::Remove(missing));
  EXPECT_FALSE(AtomicFile::Exists(missing));
}

TEST_F(AtomicFileTest, AWriteThatFailsHalfwayKeepsTheOldContentAndCleansUp) {
  const std::string path = folder_.File("save");
  AtomicFile::Write(path, std::string("old content"));
  // Throws in the middle of the write, after the temporary file's path is known. The error must
  // reach the caller, and the folder must again hold only the target.
  AtomicFile::SetInterruptHookForTesting([](const std::string& temporaryPath) {
    throw FileError(temporaryPath, "disk full (simulated)");
  });
  EXPECT_THROW(AtomicFile::Write(path, std::string("new content that never lands")), FileError);
  EXPECT_EQ(AtomicFile::Read(path), Bytes("old content"));
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"save"});
}

TEST_F(AtomicFileTest, AProcessThatDiesHalfwayKeepsTheOldContentAndTheNextWriteWorks) {
  const std::string path = folder_.File("save");
  AtomicFile::Write(path, std::string("old content"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set in the child only, so the parent's later write is not interrupted. _exit runs no
    // destructors, so neither the write's own cleanup nor the fixture's happens, as in a real
    // crash. Status 42 tells this apart from 0, which would mean the hook never ran.
    AtomicFile::SetInterruptHookForTesting([](const std::string&) { ::_exit(42); });
    AtomicFile::Write(path, std::string("new content that never lands"));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 42) << "the child must die in the middle of the write";

  EXPECT_EQ(AtomicFile::Read(path), Bytes("old content"));
  // The half-written temporary file is what a crash leaves; it must not get in the way.
  EXPECT_TRUE(AtomicFile::Exists(AtomicFile::TemporaryPathFor(path)));
  AtomicFile::Write(path, std::string("after the crash"));
  EXPECT_EQ(AtomicFile::Read(path), Bytes("after the crash"));
}

// Kills a process that rewrites the file as fast as it can at varied moments: whatever the
// moment, the file is one of the two complete contents.
TEST_F(AtomicFileTest, KillingAWriterAtAnyMomentLeavesOneCompleteContent) {
  const std::string path = folder_.File("save");
  // The contents differ in both length and letter, so a cut-off or mixed file equals neither.
  const std::vector<std::uint8_t> first(256 * 1024, 'A');
  const std::vector<std::uint8_t> second(200 * 1024, 'B');
  AtomicFile::Write(path, first);
  // The twelve waits grow from 1 ms to 19.7 ms in steps of 1.7 ms, which spreads the kills over
  // different points of the writes.
  for (int round = 0; round < 12; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Has no way out, so the child never runs on into the rest of the test; only the kill ends
      // it.
      for (bool useSecond = true;; useSecond = !useSecond) {
        AtomicFile::Write(path, useSecond ? second : first);
      }
    }
    ::usleep(static_cast<useconds_t>(1000 + round * 1700));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone. Otherwise it could still be writing during the read,
    // or alongside the next round's child.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::vector<std::uint8_t> content = AtomicFile::Read(path);
    EXPECT_TRUE(content == first || content == second)
        << "round " << round << ": " << content.size() << " bytes";
  }
}

}  // namespace
