/*
 * Checks the four save files, CC for coins, LL for the level, HH for hearts and TT for tools, from
 * their exact bytes to what happens when they are absent, damaged or cut off by a crash. An
 * integer is stored as its decimal text and the tools as a 32-bit integer array, both wrapped by
 * NrbfStream and written through AtomicFile. The remembered problems and the interrupt hook are
 * static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/platform/TempDataFolder.h"
#include "level/NrbfStream.h"
#include "level/SaveSystem.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"

namespace {

using SaveLoadSystem::SaveSystem;
using Bytes = std::vector<std::uint8_t>;

class SaveSystemTest : public testing::Test {
 protected:
  // A problem already reported is not reported again, so one remembered from an earlier test would
  // silence this one's.
  void SetUp() override { SaveSystem::ForgetProblems(); }
  void TearDown() override {
    // Runs even when a test stops at a failed assertion, so a hook that throws or exits cannot
    // reach the next test's saves.
    AtomicFile::SetInterruptHookForTesting({});
    SaveSystem::ForgetProblems();
  }

  // Reads the raw file without SaveSystem, so a mistake shared by its save and load cannot hide.
  [[nodiscard]] Bytes FileBytes(const std::string& name) const {
    return TempDataFolder::ReadBytes(folder_.File(name));
  }

  TempDataFolder folder_;
};

// Ties a file name to its save and load calls, so that one loop can put all integer files through
// the same checks.
struct IntFile {
  const char* name;
  std::function<void(std::int32_t)> save;
  std::function<std::int32_t()> load;
  std::int32_t whenAbsent;
};

const std::vector<IntFile>& IntFiles() {
  static const std::vector<IntFile> files = {
      {"CC", SaveSystem::SaveCoin, SaveSystem::LoadCoin, 0},
      {"LL", SaveSystem::SaveLevel, SaveSystem::LoadLevel, -1},
      {"HH", SaveSystem::SaveHeart, SaveSystem::LoadHeart, 10},
  };
  return files;
}

TEST_F(SaveSystemTest, CoinsAndToolsAreWrittenByteForByte) {
  SaveSystem::SaveCoin(150);
  // The number is text, not binary: after the header come record type 06, id 1, length 03 and
  // "150", then the end byte 0B.
  EXPECT_EQ(FileBytes("CC"), (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06,
                                    0x01, 0x00, 0x00, 0x00, 0x03, 0x31, 0x35, 0x30, 0x0B}));

  const std::vector<std::int32_t> tools = {2, 0, 1};
  SaveSystem::SaveTools(tools);
  // Record type 0F is an array: id 1, length 3, element type 08 for 32-bit integers, then 2, 0 and
  // 1 at four bytes each.
  EXPECT_EQ(FileBytes("TT"), (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x01, 0x00,
                                    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x08, 0x02, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0B}));
}

TEST_F(SaveSystemTest, NegativeLevelIsWrittenAsItsDecimalText) {
  SaveSystem::SaveLevel(-1);
  const Bytes bytes = FileBytes("LL");
  ASSERT_EQ(bytes.size(), 26u);
  EXPECT_EQ(bytes[22], 2);  // length of "-1"
  EXPECT_EQ(bytes[23], '-');
  EXPECT_EQ(bytes[24], '1');
  EXPECT_EQ(bytes[25], 0x0B);
  EXPECT_EQ(SaveSystem::LoadLevel(), -1);
}

TEST_F(SaveSystemTest, EachIntegerFileRoundTripsItsWholeRangeAndKeepsTheLastSave) {
  for (const IntFile& file : IntFiles()) {
    SCOPED_TRACE(file.name);
    for (std::int32_t value : {0, 1, -1, 9, 10, 150, INT32_MAX, INT32_MIN}) {
      // Each save has to replace the whole file. Going from "-1" to "9" makes it a byte shorter,
      // and a leftover byte after the end record would make it unreadable.
      file.save(value);
      EXPECT_EQ(file.load(), value);
      EXPECT_EQ(std::get<std::string>(NrbfStream::Read(FileBytes(file.name))),
                std::to_string(value));
    }
  }
  // The files are independent.
  SaveSystem::SaveCoin(5);
  SaveSystem::SaveLevel(6);
  SaveSystem::SaveHeart(7);
  EXPECT_EQ(SaveSystem::LoadCoin(), 5);
  EXPECT_EQ(SaveSystem::LoadLevel(), 6);
  EXPECT_EQ(SaveSystem::LoadHeart(), 7);
}

TEST_F(SaveSystemTest, ToolsAreWrittenAtTheirOwnLength) {
  const std::vector<std::int32_t> four = {3, -1, 0, INT32_MAX};
  SaveSystem::SaveTools(four);
  const Bytes bytes = FileBytes("TT");
  // 27 bytes come before the first element, then four integers of 4 bytes, then the end byte. Byte
  // 22 is the low byte of the array length.
  ASSERT_EQ(bytes.size(), 27u + 16u + 1u);
  EXPECT_EQ(bytes[22], 4);
  EXPECT_EQ(SaveSystem::LoadTool(), four);

  SaveSystem::SaveTools(std::vector<std::int32_t>{});
  // An empty list is a valid save and differs from std::nullopt, which means that the file holds
  // no counts.
  EXPECT_EQ(SaveSystem::LoadTool(), std::vector<std::int32_t>{});
}

TEST_F(SaveSystemTest, AFreshInstallGivesTheDefaultsAndWritesNothing) {
  EXPECT_EQ(SaveSystem::LoadCoin(), 0);
  EXPECT_EQ(SaveSystem::LoadLevel(), -1);
  EXPECT_EQ(SaveSystem::LoadHeart(), 10);
  EXPECT_EQ(SaveSystem::LoadTool(), (std::vector<std::int32_t>{0, 0, 0}));
  // Loading must not create files: an absent file goes on meaning "use the default".
  EXPECT_TRUE(folder_.Entries().empty());
}

TEST_F(SaveSystemTest, ToolsFileHoldingAnythingButAnIntegerArrayGivesNone) {
  // The stream itself is well formed and only its kind is wrong, so the answer is std::nullopt. A
  // stream that cannot be read throws instead.
  TempDataFolder::WriteBytes(folder_.File("TT"), NrbfStream::WriteString("3"));
  EXPECT_EQ(SaveSystem::LoadTool(), std::nullopt);
  // An array of 64-bit integers is not an array of 32-bit ones.
  TempDataFolder::WriteBytes(
      folder_.File("TT"), Bytes{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 15,
                                1, 0, 0, 0, 1, 0,    0,    0,    9,    1, 0, 0, 0, 0, 0, 0, 0, 11});
  EXPECT_EQ(SaveSystem::LoadTool(), std::nullopt);
}

TEST_F(SaveSystemTest, DeleteAllRemovesOnlyWhatExists) {
  SaveSystem::SaveCoin(150);
  TempDataFolder::WriteText(folder_.File("preferences.json"), "{}");
  SaveSystem::DeleteAll();
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"preferences.json"});
  EXPECT_EQ(SaveSystem::LoadCoin(), 0);
  SaveSystem::DeleteAll();  // nothing left to delete is fine

  SaveSystem::SaveCoin(1);
  SaveSystem::SaveLevel(2);
  SaveSystem::SaveHeart(3);
  SaveSystem::SaveTools(std::vector<std::int32_t>{1, 1, 1});
  SaveSystem::DeleteAll();
  EXPECT_EQ(SaveSystem::LoadHeart(), 10);
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"preferences.json"});
}

// The whole text must be one number in range: no spaces, plus sign, fraction or trailing letters.
// 2147483648 and -2147483649 are one past either end. The wrapping stream is valid here, so only
// the text can cause the error.
TEST_F(SaveSystemTest, TextThatIsNotA32BitDecimalIsAnErrorNamingTheFile) {
  const std::vector<std::string> texts = {
      "",        "-",    "--1", "+1",  " 1",         "1 ",          "1.5",
      "1e3",     "0x10", "abc", "12a", "2147483648", "-2147483649", "99999999999999999999",
      "\xd9\xa3"  // Arabic-Indic three
  };
  for (const IntFile& file : IntFiles()) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::string(file.name) + " holding \"" + text + "\"");
      const Bytes stored = NrbfStream::WriteString(text);
      TempDataFolder::WriteBytes(folder_.File(file.name), stored);
      try {
        (void)file.load();
        // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining texts and files.
        ADD_FAILURE() << "expected a SaveFileError";
      } catch (const SaveFileError& error) {
        EXPECT_EQ(error.Path(), folder_.File(file.name));
        EXPECT_NE(std::string(error.what()).find(folder_.File(file.name)), std::string::npos);
      }
      EXPECT_EQ(FileBytes(file.name), stored) << "the file must be left as it was";
    }
  }
  // Leading zeros and a minus zero are still decimal numbers.
  TempDataFolder::WriteBytes(folder_.File("CC"), NrbfStream::WriteString("007"));
  EXPECT_EQ(SaveSystem::LoadCoin(), 7);
  TempDataFolder::WriteBytes(folder_.File("CC"), NrbfStream::WriteString("-0"));
  EXPECT_EQ(SaveSystem::LoadCoin(), 0);
}

TEST_F(SaveSystemTest, TruncatedOrGarbledFilesAreAnErrorAndStayAsTheyAre) {
  SaveSystem::SaveHeart(7);
  const Bytes heart = FileBytes("HH");
  const std::vector<std::int32_t> tools = {1, 2, 3};
  SaveSystem::SaveTools(tools);
  const Bytes tool = FileBytes("TT");

  // Starts at 0 bytes: an empty file is damaged, not absent, so it must throw instead of giving
  // the default of 10 hearts.
  for (std::size_t size = 0; size < heart.size(); ++size) {
    const Bytes cut(heart.begin(), heart.begin() + static_cast<long>(size));
    TempDataFolder::WriteBytes(folder_.File("HH"), cut);
    EXPECT_THROW((void)SaveSystem::LoadHeart(), SaveFileError) << size << " bytes";
    EXPECT_EQ(FileBytes("HH"), cut);
  }
  for (std::size_t size = 0; size < tool.size(); ++size) {
    TempDataFolder::WriteBytes(folder_.File("TT"),
                               Bytes(tool.begin(), tool.begin() + static_cast<long>(size)));
    EXPECT_THROW((void)SaveSystem::LoadTool(), SaveFileError) << size << " bytes";
  }
  TempDataFolder::WriteText(folder_.File("CC"), "150");  // plain text is not a save
  EXPECT_THROW((void)SaveSystem::LoadCoin(), SaveFileError);
  // An integer file holding an array is not a number either.
  TempDataFolder::WriteBytes(folder_.File("LL"), tool);
  // Unlike LoadTool, which answers a wrong kind with std::nullopt, an integer load has no such
  // value and throws.
  EXPECT_THROW((void)SaveSystem::LoadLevel(), SaveFileError);
}

TEST_F(SaveSystemTest, ASaveThatFailsMidwayLeavesThePreviousValueAndReportsIt) {
  SaveSystem::SaveCoin(150);
  // The hook runs in the middle of a write, and its FileError plays the part of a full disk. The
  // caller must get a SaveFileError that names the save and keeps the cause, while the old file
  // stays.
  AtomicFile::SetInterruptHookForTesting(
      [](const std::string& path) { throw FileError(path, "disk full (simulated)"); });
  try {
    SaveSystem::SaveCoin(99999);
    FAIL() << "the failed write must reach the caller";
  } catch (const SaveFileError& error) {
    EXPECT_EQ(error.Path(), folder_.File("CC"));
    EXPECT_NE(std::string(error.what()).find("disk full"), std::string::npos) << error.what();
  }
  AtomicFile::SetInterruptHookForTesting({});
  EXPECT_EQ(SaveSystem::LoadCoin(), 150);
}

TEST_F(SaveSystemTest, AGameKilledWhileSavingStillLoadsThePreviousValue) {
  SaveSystem::SaveTools(std::vector<std::int32_t>{2, 0, 1});
  SaveSystem::SaveCoin(150);
  for (const char* which : {"TT", "CC"}) {
    SCOPED_TRACE(which);
    // The save runs in a child process that the hook ends at once, so no destructor or cleanup
    // gets a chance, as in a real kill. It also keeps the child from removing the temporary folder
    // that the parent still uses.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      AtomicFile::SetInterruptHookForTesting([](const std::string&) { ::_exit(42); });
      if (std::string(which) == "TT") {
        // Longer than the counts saved before, as is the coin number below, so a partly replaced
        // file could not pass for the old one.
        SaveSystem::SaveTools(std::vector<std::int32_t>{9, 9, 9, 9, 9});
      } else {
        SaveSystem::SaveCoin(123456789);
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Code 42 comes only from the hook; a child that finished its save exits with 0, and then
    // nothing was interrupted.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << "must die while writing";
  }
  EXPECT_EQ(SaveSystem::LoadTool(), (std::vector<std::int32_t>{2, 0, 1}));
  EXPECT_EQ(SaveSystem::LoadCoin(), 150);
  // Whatever the killed writes left behind must not block the next save.
  SaveSystem::SaveCoin(151);
  EXPECT_EQ(SaveSystem::LoadCoin(), 151);
}

// Collects what KeepErrors receives. The list outlives a test, so its user clears it first.
std::vector<std::string>& LoggedErrors() {
  static std::vector<std::string> lines;
  return lines;
}

void KeepErrors(Log::Level level, std::string_view message) {
  if (level == Log::Level::Error) LoggedErrors().emplace_back(message);
}

// A damaged file is said once (log, event, LastProblem), copied beside itself before anything
// can replace it, and said again only when the damage is a new one.
TEST_F(SaveSystemTest, ADamagedFileIsReportedOnceAndKeptBesideIt) {
  LoggedErrors().clear();
  const Log::Sink previous = Log::SetSink(KeepErrors);
  std::vector<std::string> told;
  SaveSystem::OnSaveProblem.Subscribe(this, [&told](const std::string& m) { told.push_back(m); });

  const Bytes garbled = {0, 1, 0, 0, 0, 7, 7};
  TempDataFolder::WriteBytes(folder_.File("CC"), garbled);
  EXPECT_THROW((void)SaveSystem::LoadCoin(), SaveFileError);
  // The second load throws again but adds no report, so four throwing or empty loads make three
  // messages.
  EXPECT_THROW((void)SaveSystem::LoadCoin(), SaveFileError);
  const Bytes notANumber = NrbfStream::WriteString("lots");
  TempDataFolder::WriteBytes(folder_.File("HH"), notANumber);
  EXPECT_THROW((void)SaveSystem::LoadHeart(), SaveFileError);
  // A readable stream of the wrong kind gives no counts, and says so too.
  TempDataFolder::WriteBytes(folder_.File("TT"), NrbfStream::WriteString("3"));
  EXPECT_EQ(SaveSystem::LoadTool(), std::nullopt);

  // Handler and log sink are taken down before the first assertion that can leave the test, since
  // the handler refers to the local told and the sink is shared by the process.
  SaveSystem::OnSaveProblem.Unsubscribe(this);
  Log::SetSink(previous);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(LoggedErrors(), told);
  EXPECT_EQ(SaveSystem::LastProblem(), told.back());
  for (const auto& [file, text] : {std::pair{"CC", 0}, std::pair{"HH", 1}, std::pair{"TT", 2}}) {
    const std::string copy = folder_.File(std::string(file) + ".damaged");
    EXPECT_NE(told[static_cast<std::size_t>(text)].find(folder_.File(file)), std::string::npos);
    EXPECT_NE(told[static_cast<std::size_t>(text)].find(copy), std::string::npos);
  }
  EXPECT_EQ(FileBytes("CC.damaged"), garbled);
  EXPECT_EQ(FileBytes("HH.damaged"), notANumber);

  // A new save replaces the damaged file; the copy stays for a look.
  SaveSystem::SaveCoin(5);
  EXPECT_EQ(SaveSystem::LoadCoin(), 5);
  EXPECT_EQ(FileBytes("CC.damaged"), garbled);
}

// The message names the whole path the save would have, not just the file's own name.
TEST_F(SaveSystemTest, NoDataFolderNamesTheWholePath) {
  // A plain file stands where the parent folder should be, so the folder below it cannot be made.
  // Loading has to fail here too, instead of taking the save for absent and giving 0 coins.
  TempDataFolder::WriteText(folder_.File("plain-file"), "x");
  const std::string folder = folder_.File("plain-file") + "/saves";
  DataFolder::SetOverride(folder);
  for (const std::function<void()>& operation : std::vector<std::function<void()>>{
           [] { (void)SaveSystem::LoadCoin(); }, [] { SaveSystem::SaveCoin(1); }}) {
    try {
      operation();
      ADD_FAILURE() << "a save without a data folder must fail";
    } catch (const SaveFileError& error) {
      EXPECT_EQ(error.Path(), folder + "/CC");
      EXPECT_NE(std::string(error.what()).find(folder + "/CC"), std::string::npos) << error.what();
    }
  }
  // Points the saves back at the test's own folder, which the override had replaced.
  DataFolder::SetOverride(folder_.Path());
}

}  // namespace
