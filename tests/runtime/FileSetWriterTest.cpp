// The file-set writer: every file of a save written whole or every old file left as it was, on
// the disk and through a layer that fails on demand at each step (a write meeting a full disk, a
// copy of an old file refused, a replacement refused, an old file that cannot be put back, a
// helper that cannot be removed), and on a real full tmpfs where the machine lets the test mount
// one.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/FileSetWriter.h"
#include "runtime/PosixFileLayer.h"
#include "support/FailingFileLayer.h"
#include "support/TempFolder.h"

namespace pachislot {
namespace {

namespace fs = std::filesystem;
using testing_support::FailingFileLayer;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty text, so
// a missing file fails a comparison with a non-empty text instead of throwing.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// An existing file is emptied first. The stream is a temporary, so the text is flushed and the
// file closed by the end of the statement, before the writer under test looks at it.
void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

using testing_support::TempFolder;

class FileSetWriterTest : public testing::Test {
 protected:
  // The paths are the same on each call, so a test can build the set again and still mean the same
  // two files. day-a comes first, and the failure tests rely on that order.
  std::vector<FileToWrite> set() const {
    return {{folder.file("day-a.csv"), "new a\n"}, {folder.file("day-b.csv"), "new b, longer\n"}};
  }
  void writeOldFiles() {
    writeFile(folder.file("day-a.csv"), "old a\n");
    writeFile(folder.file("day-b.csv"), "old b\n");
  }
  // The names are checked along with the texts, so a leftover .new~ or .old~ helper fails the
  // check even when both files are right.
  void expectOldFiles() {
    EXPECT_EQ(readFile(folder.file("day-a.csv")), "old a\n");
    EXPECT_EQ(readFile(folder.file("day-b.csv")), "old b\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"day-a.csv", "day-b.csv"}));
  }

  // The writer is built on the layer, so the layer must be declared before it: members are built
  // in this order and destroyed in reverse.
  TempFolder folder;
  FailingFileLayer layer;
  FileSetWriter writer{layer};
};

TEST_F(FileSetWriterTest, NewFilesAreWrittenWholeWithNoHelperLeft) {
  const auto files = set();
  // This has to be asked before the write, since afterwards both files exist.
  EXPECT_TRUE(writer.existing(files).empty());
  const FileSetOutcome outcome = writer.write(files);
  EXPECT_TRUE(outcome.written);
  EXPECT_TRUE(outcome.faults.empty());
  EXPECT_EQ(readFile(files[0].path), "new a\n");
  EXPECT_EQ(readFile(files[1].path), "new b, longer\n");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"day-a.csv", "day-b.csv"}));
}

TEST_F(FileSetWriterTest, OldFilesAreReplacedAndNamedBeforehand) {
  writeFile(folder.file("day-b.csv"), "old b\n");
  const auto files = set();
  // Only the second file exists so far, so it alone is named; once day-a is there too, both are
  // named in the order of the set.
  EXPECT_EQ(writer.existing(files), std::vector<std::string>{files[1].path});
  writeFile(folder.file("day-a.csv"), "old a\n");
  EXPECT_EQ(writer.existing(files), (std::vector<std::string>{files[0].path, files[1].path}));
  const FileSetOutcome outcome = writer.write(files);
  EXPECT_TRUE(outcome.written);
  EXPECT_TRUE(outcome.faults.empty());
  EXPECT_EQ(readFile(files[0].path), "new a\n");
  EXPECT_EQ(readFile(files[1].path), "new b, longer\n");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"day-a.csv", "day-b.csv"}));
}

// Each failure before the last replacement: no file changes, every failure is named, and no
// helper is left behind.
TEST_F(FileSetWriterTest, AFailureAtAnyStepLeavesEveryOldFileAsItWas) {
  struct Failure {
    // A failure is aimed at one kind of call and at a part of the path. "day-b.csv.new~" meets the
    // helper holding the new text, whatever number follows it.
    FailingFileLayer::Call call;
    const char* pathPart;
    int error;
  };
  struct Case {
    const char* what;
    std::vector<Failure> failures;
    std::vector<std::pair<const char*, FileStep>> faults;  // file, step
  } cases[] = {
      {"the second write meets a full disk",
       {{FailingFileLayer::Call::Write, "day-b.csv.new~", ENOSPC}},
       {{"day-b.csv", FileStep::Write}}},
      {"both writes meet a full disk",
       {{FailingFileLayer::Call::Write, "day-a.csv.new~", ENOSPC},
        {FailingFileLayer::Call::Write, "day-b.csv.new~", ENOSPC}},
       {{"day-a.csv", FileStep::Write}, {"day-b.csv", FileStep::Write}}},
      {"the old second file cannot be kept",
       {{FailingFileLayer::Call::Keep, "day-b.csv", EACCES}},
       {{"day-b.csv", FileStep::Keep}}},
      {"the second replacement is refused",
       {{FailingFileLayer::Call::Replace, "day-b.csv.new~", EBUSY}},
       {{"day-b.csv", FileStep::Replace}}},
  };
  // All cases share one folder and one layer. The old files are written anew each time, so a case
  // does not start from what the one before left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeOldFiles();
    for (const Failure& f : c.failures) layer.failNext(f.call, f.pathPart, f.error, 3);
    const FileSetOutcome outcome = writer.write(set());
    EXPECT_FALSE(outcome.written);
    // The sizes must agree before the loop indexes both lists; an ASSERT stops here instead of
    // reading past the end of the faults.
    ASSERT_EQ(outcome.faults.size(), c.faults.size());
    for (std::size_t i = 0; i < c.faults.size(); ++i) {
      // The fault names the file the caller asked for, not the helper on which the call failed: a
      // failure on day-b.csv.new~ is reported as day-b.csv. Failures and faults are listed in the
      // same order, so index i fits both.
      EXPECT_EQ(outcome.faults[i].path, folder.file(c.faults[i].first));
      EXPECT_EQ(outcome.faults[i].step, c.faults[i].second);
      EXPECT_EQ(outcome.faults[i].error, c.failures[i].error);
    }
    // In the last case day-a has already been replaced when day-b is refused, so this also shows
    // that its old text was put back.
    expectOldFiles();
  }
}

// A folder that may not be written, as a read-only file system answers: every write is refused
// before it makes anything, and so is every removal, even of a file that is not there.
class ReadOnlyLayer final : public FileLayer {
 public:
  int writeNew(const std::string&, std::string_view) override { return EROFS; }
  bool exists(const std::string& path) override { return m_disk.exists(path); }
  int keepCopy(const std::string&, const std::string&) override { return EROFS; }
  int replace(const std::string&, const std::string&) override { return EROFS; }
  int remove(const std::string& path) override {
    removed.push_back(path);
    return EROFS;
  }
  std::vector<std::string> removed;

 private:
  PosixFileLayer m_disk;
};

TEST_F(FileSetWriterTest, AFolderThatMayNotBeWrittenNamesEachRefusedWriteAndNothingElse) {
  writeOldFiles();
  ReadOnlyLayer readOnly;
  FileSetWriter refused(readOnly);
  const FileSetOutcome outcome = refused.write(set());
  EXPECT_FALSE(outcome.written);
  ASSERT_EQ(outcome.faults.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(outcome.faults[i].step, FileStep::Write) << i;
    EXPECT_EQ(outcome.faults[i].error, EROFS) << i;
    EXPECT_EQ(outcome.faults[i].path, set()[i].path) << i;
  }
  EXPECT_TRUE(readOnly.removed.empty()) << "no helper was made, so none is removed";
  expectOldFiles();
}

// A write that fails part way leaves part of its helper, which is removed; the helpers of the
// writes refused outright are not looked for.
TEST_F(FileSetWriterTest, OnlyTheHelpersAFailedWriteLeftAreRemoved) {
  writeOldFiles();
  layer.failNext(FailingFileLayer::Call::Write, "day-a.csv.new~", ENOSPC, 3);
  layer.failNext(FailingFileLayer::Call::Write, "day-b.csv.new~", ENOSPC, 2);
  const FileSetOutcome outcome = writer.write(set());
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.faults.size(), 2u);
  const auto removals = std::count_if(layer.calls.begin(), layer.calls.end(),
                                      [](const auto& c) { return c.rfind("remove ", 0) == 0; });
  EXPECT_EQ(removals, 2);
  expectOldFiles();
}

TEST_F(FileSetWriterTest, AFailedReplacementRemovesANewFileWhereNoneWasBefore) {
  // Only day-b has an old file. day-a is put in place first, and when day-b is then refused there
  // is no old text to put back for day-a, so undoing means removing it.
  writeFile(folder.file("day-b.csv"), "old b\n");
  layer.failNext(FailingFileLayer::Call::Replace, "day-b.csv.new~", EBUSY);
  const FileSetOutcome outcome = writer.write(set());
  EXPECT_FALSE(outcome.written);
  ASSERT_EQ(outcome.faults.size(), 1u);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"day-b.csv"});
  EXPECT_EQ(readFile(folder.file("day-b.csv")), "old b\n");
}

TEST_F(FileSetWriterTest, AnOldFileThatCannotBePutBackIsNamedWithWhereItIsKept) {
  writeOldFiles();
  // The first failure stops the save after day-a was replaced; the second then hits the undoing,
  // which moves the kept copy back through the same Replace call.
  layer.failNext(FailingFileLayer::Call::Replace, "day-b.csv.new~", EBUSY);
  layer.failNext(FailingFileLayer::Call::Replace, "day-a.csv.old~", EIO);
  const FileSetOutcome outcome = writer.write(set());
  EXPECT_FALSE(outcome.written);
  // The faults come in the order they happened: the refused replacement first, then the failed
  // restore that it led to.
  ASSERT_EQ(outcome.faults.size(), 2u);
  EXPECT_EQ(outcome.faults[0].step, FileStep::Replace);
  EXPECT_EQ(outcome.faults[1].path, folder.file("day-a.csv"));
  EXPECT_EQ(outcome.faults[1].step, FileStep::Restore);
  EXPECT_EQ(outcome.faults[1].error, EIO);
  // The old text is not lost: it waits under the name the fault gives.
  EXPECT_EQ(readFile(outcome.faults[1].helper), "old a\n");
  EXPECT_EQ(readFile(folder.file("day-b.csv")), "old b\n");
}

TEST_F(FileSetWriterTest, AHelperThatCannotBeRemovedIsNamedAndTheFilesStayWritten) {
  writeOldFiles();
  // The kept copy of the old text is removed only after the replacements, so a failure here comes
  // too late to undo the save: written stays true and the fault only tells what was left behind.
  layer.failNext(FailingFileLayer::Call::Remove, "day-a.csv.old~", EACCES);
  const FileSetOutcome outcome = writer.write(set());
  EXPECT_TRUE(outcome.written);
  ASSERT_EQ(outcome.faults.size(), 1u);
  EXPECT_EQ(outcome.faults[0].step, FileStep::Remove);
  // Helper names end in a number that starts at 1, so this is the first name tried.
  EXPECT_EQ(outcome.faults[0].helper, folder.file("day-a.csv.old~1"));
  EXPECT_EQ(readFile(folder.file("day-a.csv")), "new a\n");
  EXPECT_EQ(readFile(folder.file("day-a.csv.old~1")), "old a\n");
}

TEST_F(FileSetWriterTest, HelperNamesLeftFromEarlierAreNeitherUsedNorTouched) {
  // This takes the first helper name for day-a's new text, so the writer has to move on to number
  // 2, as the layer's list of calls shows below.
  writeFile(folder.file("day-a.csv.new~1"), "left over\n");
  const FileSetOutcome outcome = writer.write(set());
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(readFile(folder.file("day-a.csv.new~1")), "left over\n");
  EXPECT_EQ(readFile(folder.file("day-a.csv")), "new a\n");
  EXPECT_NE(
      std::find(layer.calls.begin(), layer.calls.end(), "write " + folder.file("day-a.csv.new~2")),
      layer.calls.end());
}

TEST_F(FileSetWriterTest, AFolderWhereAFileShouldGoIsRefusedAndTheOtherFileKept) {
  writeFile(folder.file("day-a.csv"), "old a\n");
  // A file cannot be renamed over a folder. The test does not fix the step or the error, only that
  // the first fault names day-b and that the folder and day-a survive.
  fs::create_directory(folder.file("day-b.csv"));
  const FileSetOutcome outcome = writer.write(set());
  EXPECT_FALSE(outcome.written);
  ASSERT_FALSE(outcome.faults.empty());
  EXPECT_EQ(outcome.faults[0].path, folder.file("day-b.csv"));
  EXPECT_EQ(readFile(folder.file("day-a.csv")), "old a\n");
  EXPECT_TRUE(fs::is_directory(folder.file("day-b.csv")));
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"day-a.csv", "day-b.csv"}));
}

TEST_F(FileSetWriterTest, AMissingFolderIsAFailureOfEveryFile) {
  // The folder "none" is never created, so both writes fail. Two faults show that the writer goes
  // on to the second file after the first has failed, and so names them both.
  const std::vector<FileToWrite> files{{folder.file("none/a.csv"), "a"},
                                       {folder.file("none/b.csv"), "b"}};
  const FileSetOutcome outcome = writer.write(files);
  EXPECT_FALSE(outcome.written);
  ASSERT_EQ(outcome.faults.size(), 2u);
  EXPECT_EQ(outcome.faults[0].error, ENOENT);
  EXPECT_EQ(outcome.faults[1].path, files[1].path);
}

TEST_F(FileSetWriterTest, ASetNamingAFileTwiceIsRefusedBeforeAnythingIsWritten) {
  // With the same path twice, the two texts would compete for one file. This is a mistake of the
  // caller, so it is thrown rather than returned as a fault, and the empty folder shows that not
  // even a helper was written.
  const std::vector<FileToWrite> files{{folder.file("a.csv"), "a"}, {folder.file("a.csv"), "b"}};
  EXPECT_THROW(writer.write(files), std::invalid_argument);
  EXPECT_TRUE(folder.names().empty());
}

// ---- A real full disk ------------------------------------------------------------------------

// A tmpfs of 64 KiB mounted on a folder of its own; the test is skipped where the machine does
// not let it mount one (mounting needs root, or CAP_SYS_ADMIN).
class FullDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    if (::mount("tmpfs", folder.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
      GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno)
                   << "; mounting needs root or CAP_SYS_ADMIN): the full disk is tested only "
                      "through the failing layer";
    }
    // Set only after the mount has succeeded, because TearDown also runs after a skip and must not
    // unmount what was never mounted.
    mounted = true;
  }
  void TearDown() override {
    // This runs before the folder member is destroyed, so remove_all meets a plain empty folder
    // and not a mount point. MNT_DETACH lets the unmount go through even if something still holds
    // the disk open.
    if (mounted) ::umount2(folder.path().c_str(), MNT_DETACH);
  }

  TempFolder folder;
  bool mounted = false;
};

TEST_F(FullDiskTest, ASaveThatDoesNotFitChangesNoFileAndNamesTheOneThatMetTheFullDisk) {
  PosixFileLayer disk;
  FileSetWriter writer(disk);
  const std::string a = folder.file("day-bonuses.csv");
  const std::string b = folder.file("day-series.csv");
  // The old files must be in place before the filler, so that the failed save has something to
  // keep.
  ASSERT_TRUE(
      writer.write(std::vector<FileToWrite>{{a, "old bonuses\n"}, {b, "old series\n"}}).written);
  // Fill the disk but for a few pages: the small file still fits, the large one does not.
  std::string filler(40 * 1024, 'x');
  // The filler takes 40 of the 64 KiB. The new series needs 32 more, and 40 + 32 = 72 does not
  // fit, while the few bytes of the new bonuses do.
  ASSERT_EQ(disk.writeNew(folder.file("filler"), filler), 0);

  const std::vector<FileToWrite> files{{a, "new bonuses\n"}, {b, std::string(32 * 1024, 's')}};
  const FileSetOutcome outcome = writer.write(files);
  EXPECT_FALSE(outcome.written);
  // One fault only: the small file was written to its helper without error, yet it must not
  // replace its old file because the other one failed.
  ASSERT_EQ(outcome.faults.size(), 1u);
  EXPECT_EQ(outcome.faults[0].path, b);
  EXPECT_EQ(outcome.faults[0].step, FileStep::Write);
  EXPECT_EQ(outcome.faults[0].error, ENOSPC);
  EXPECT_EQ(readFile(a), "old bonuses\n");
  EXPECT_EQ(readFile(b), "old series\n");
  // The half-written helper of the large file must be gone too, otherwise it would go on filling
  // the disk.
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"day-bonuses.csv", "day-series.csv", "filler"}));

  // With room again the same save goes through.
  ASSERT_EQ(disk.remove(folder.file("filler")), 0);
  // The very same set is written again, which shows that the failed save left nothing that stands
  // in its way.
  EXPECT_TRUE(writer.write(files).written);
  EXPECT_EQ(readFile(b), files[1].text);
}

}  // namespace
}  // namespace pachislot
