// A program waiting to write into a FIFO goes on waiting when the FIFO is
// given to the editor as a header file or stands where a start-up file is
// read: the editor looks at what stands at a path before it opens it, and
// never opens a FIFO, so the writer is not let through to write into nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "gamelocation/SmallFile.h"
#include "platform/Folder.h"
#include "platform/HeaderFile.h"
#include "tests/support/TempFolder.h"

using namespace mhe;

namespace {

// A writer blocked in open() on a FIFO, as a shell's `echo data > fifo` is,
// until a reader opens the FIFO.
class WaitingWriter {
 public:
  explicit WaitingWriter(const std::string& fifo) : fifo_(fifo) {
    if (pipe(through_) != 0) throw std::runtime_error("pipe");
    thread_ = std::thread([this] {
      thread_id_ = gettid();
      const int fd = ::open(fifo_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
      const char done = 'x';
      if (::write(through_[1], &done, 1) != 1) std::abort();
    });
    while (!waitingInOpen()) std::this_thread::yield();
  }
  ~WaitingWriter() {
    // A reader of our own lets it through, so that it ends.
    const int reader = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread_.join();
    if (reader >= 0) ::close(reader);
    ::close(through_[0]);
    ::close(through_[1]);
  }
  WaitingWriter(const WaitingWriter&) = delete;
  WaitingWriter& operator=(const WaitingWriter&) = delete;

  // Whether its thread sleeps in openat(), which for this FIFO is waiting
  // for a reader.
  bool waitingInOpen() const {
    const pid_t id = thread_id_;
    if (id == 0) return false;
    const std::string task = "/proc/self/task/" + std::to_string(id);
    const std::optional<std::string> syscall = readBytes(task + "/syscall");
    const std::optional<std::string> stat = readBytes(task + "/stat");
    if (!syscall || !stat || stat->rfind(')') == std::string::npos) return false;
    return syscall->starts_with(std::to_string(SYS_openat) + " ") && stat->substr(stat->rfind(')') + 2, 1) == "S";
  }

  // Whether its open() returned within `milliseconds`. A writer that was let
  // through always reports, so a released writer is never missed for long.
  bool letThrough(int milliseconds) {
    pollfd ready{through_[0], POLLIN, 0};
    return poll(&ready, 1, milliseconds) == 1;
  }

 private:
  std::string fifo_;
  int through_[2]{-1, -1};
  std::atomic<pid_t> thread_id_{0};
  std::thread thread_;
};

TEST(FifoWriter, StaysWaitingWhenTheFifoIsGivenAsAFile) {
  struct Case {
    const char* what;
    std::function<void(const std::string& fifo)> open;
    bool lets;  // the writer through
  };
  const Case cases[] = {
      // The control: any open for reading lets the writer through, even a
      // non-blocking one, as header files and start-up files were opened.
      {"a non-blocking open for reading",
       [](const std::string& fifo) {
         const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         EXPECT_GE(fd, 0);
         ::close(fd);
       },
       true},
      {"a header file opened for loading",
       [](const std::string& fifo) {
         FileError error = FileError::None;
         EXPECT_FALSE(HeaderFile::openForLoad(fifo, error).has_value());
         EXPECT_EQ(error, FileError::NotRegularFile);
       },
       false},
      {"a header file opened for saving",
       [](const std::string& fifo) {
         FileError error = FileError::None;
         EXPECT_FALSE(HeaderFile::openForSave(fifo, error).has_value());
         EXPECT_EQ(error, FileError::NotRegularFile);
       },
       false},
      {"a start-up file", [](const std::string& fifo) { EXPECT_FALSE(readSmallFile(fifo, 1024).has_value()); }, false},
      // A folder's listing stands for the look only at a regular file.
      {"a header file found by listing its folder",
       [](const std::string& fifo) {
         FileError error = FileError::None;
         const auto entries = listFolder(utf8(std::filesystem::path(fifo).parent_path()), error);
         ASSERT_TRUE(entries.has_value());
         ASSERT_EQ(entries->size(), 1u);
         EXPECT_FALSE(entries->front().regularFile.has_value());
       },
       false},
      // A FIFO put where the listing saw a regular file is opened, as in
      // the moment between a look and an open, and refused once open, even
      // under the number that the listed file had (given anew).
      {"a header file put in place of one that its folder's listing saw",
       [](const std::string& fifo) {
         struct stat status {};
         ASSERT_EQ(::stat(fifo.c_str(), &status), 0);
         const FileIdentity listed{static_cast<std::uint64_t>(status.st_dev),
                                   static_cast<std::uint64_t>(status.st_ino)};
         FileError error = FileError::None;
         EXPECT_FALSE(HeaderFile::openListedForSurvey(fifo, listed, error).has_value());
         EXPECT_EQ(error, FileError::NotRegularFile);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    const std::string fifo = utf8(folder / "level.hdr");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WaitingWriter writer(fifo);

    c.open(fifo);

    // A writer let through reports at once; one that was not has half a
    // second to show that it was (it cannot be asked whether it was).
    EXPECT_EQ(writer.letThrough(c.lets ? 60000 : 500), c.lets);
  }
}

}  // namespace
