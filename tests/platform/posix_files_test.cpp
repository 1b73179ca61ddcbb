#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace kovi {
namespace {

// A fresh folder for each test, removed afterwards.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kovi-files-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    for (const std::string& name : names()) unlink((folder_ + "/" + name).c_str());
    rmdir(folder_.c_str());
  }
  std::set<std::string> names() const {
    std::set<std::string> out;
    if (DIR* dir = opendir(folder_.c_str())) {
      while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") out.insert(name);
      }
      closedir(dir);
    }
    return out;
  }
  void put(const std::string& name, const std::string& content) {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << content;
  }
  // The whole file, read in pieces (a file read whole may be no larger than
  // the help file may be).
  std::string get(const std::string& name) {
    std::string error;
    std::string content;
    if (!PosixFiles(folder_, "").read_pieces(
            name,
            [&](std::string_view piece) {
              content.append(piece);
              return true;
            },
            &error)) {
      return "<" + error + ">";
    }
    return content;
  }
  // The whole file read at places, back to front; `meanwhile` runs once the
  // file is open, before the last read.
  std::string get_placed(const std::string& name, const std::function<void()>& meanwhile = {}) {
    std::string error;
    std::string content;
    const bool read = PosixFiles(folder_, "").read_placed(
        name,
        [&](const PlacedFile& file, std::string* reason) {
          content.assign(file.size, '?');
          if (meanwhile) meanwhile();
          for (std::uint64_t end = file.size; end > 0;) {
            const std::uint64_t at = end > 1000 ? end - 1000 : 0;
            if (!file.read(at, content.data() + at, end - at, reason)) return false;
            if (file.poll) file.poll();
            end = at;
          }
          return true;
        },
        &error);
    return read ? content : "<" + error + ">";
  }
  // The whole file, read at once, as the help file is.
  std::string read_whole(const std::string& name) {
    std::string error;
    const auto content = PosixFiles(folder_, "").read(name, &error);
    return content ? *content : "<" + error + ">";
  }

  std::string folder_;
  bool mounted_ = false;
};

TEST_F(FolderTest, WriteAtomicReplacesTheFileAndLeavesNoTemporaryFile) {
  PosixFiles files(folder_, "");
  std::string error;
  ASSERT_TRUE(files.write_atomic("SUGGESTN.KVI", "first\n", &error)) << error;
  put("86-123D.KVI", "old");
  chmod((folder_ + "/86-123D.KVI").c_str(), 0640);
  ASSERT_TRUE(files.write_atomic("86-123D.KVI", std::string(100000, 'x'), &error)) << error;
  EXPECT_EQ(get("SUGGESTN.KVI"), "first\n");
  EXPECT_EQ(get("86-123D.KVI"), std::string(100000, 'x'));
  struct stat st {};
  stat((folder_ + "/86-123D.KVI").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(names(), (std::set<std::string>{"86-123D.KVI", "SUGGESTN.KVI"}));
}

// The mode of the file written: a replaced regular file keeps its read and
// write bits, a new file and a file written in place of a symbolic link get
// 0666 less the umask; never a setuid, setgid, sticky or execute bit, and
// never a mode taken through the link. The link's target is left alone.
TEST_F(FolderTest, AWrittenFileNeverTakesAModeThroughALinkNorAnExecuteBit) {
  struct Case {
    const char* what;
    mode_t target_mode;  // of the file the name is, or the link points at
    bool linked;
    mode_t expected;
  };
  const mode_t mask = umask(022);
  const Case cases[] = {
      {"new file", 0, false, 0644},
      {"regular file 0640", 0640, false, 0640},
      {"regular setuid file", 04755, false, 0644},
      {"regular file 0777", 0777, false, 0666},
      {"link to a setuid file", 04755, true, 0644},
      {"link to a world-writable file", 0777, true, 0644},
      {"link to a setgid file", 02750, true, 0644},
      {"link to a private file", 0600, true, 0644},
  };
  for (const Case& c : cases) {
    for (const bool pieces : {false, true}) {
      const std::string target = folder_ + "/target";
      unlink((folder_ + "/86-123D.KVI").c_str());
      unlink(target.c_str());
      if (c.target_mode != 0) {
        put(c.linked ? "target" : "86-123D.KVI", "old");
        chmod((c.linked ? target : folder_ + "/86-123D.KVI").c_str(), c.target_mode);
      }
      if (c.linked) {
        ASSERT_EQ(symlink("target", (folder_ + "/86-123D.KVI").c_str()), 0);
      }
      PosixFiles files(folder_, "");
      std::string error;
      const bool written =
          pieces ? files.write_atomic_pieces(
                       "86-123D.KVI", [](const PieceSink& put) { return put("new"); }, &error)
                 : files.write_atomic("86-123D.KVI", "new", &error);
      ASSERT_TRUE(written) << c.what << ": " << error;
      struct stat st {};
      ASSERT_EQ(lstat((folder_ + "/86-123D.KVI").c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
      EXPECT_EQ(st.st_mode & 07777, c.expected) << c.what << (pieces ? " (pieces)" : "");
      EXPECT_EQ(get("86-123D.KVI"), "new") << c.what;
      if (c.linked) {
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.target_mode) << c.what;
        EXPECT_EQ(get("target"), "old") << c.what;
      }
    }
  }
  umask(mask);
}

// The system calls fail as on a full disk or a failing device, at each step.
TEST_F(FolderTest, FailedWriteKeepsTheOldFileRemovesTheTemporaryAndSaysWhy) {
  struct Case {
    const char* step;
    int fail_write_after;  // bytes written before writes fail; -1 never
    bool fail_fsync;
    bool fail_close;
    int error_number;
    const char* reason;
  };
  const Case cases[] = {
      {"first write", 0, false, false, ENOSPC, "No space left on device"},
      {"later write", 4096, false, false, ENOSPC, "No space left on device"},
      {"fsync", -1, true, false, EIO, "Input/output error"},
      {"close", -1, false, true, EDQUOT, "Disk quota exceeded"},
  };
  for (const Case& c : cases) {
    put("blcase.kvi", "the old content");
    std::size_t written = 0;
    PosixFiles::SystemCalls calls = PosixFiles::real_calls();
    calls.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
      if (c.fail_write_after >= 0 &&
          written + size > static_cast<std::size_t>(c.fail_write_after)) {
        const std::size_t room = static_cast<std::size_t>(c.fail_write_after) - written;
        if (room == 0) {
          errno = c.error_number;
          return -1;
        }
        size = room;
      }
      const ssize_t n = ::write(fd, data, size);
      if (n > 0) written += static_cast<std::size_t>(n);
      return n;
    };
    calls.fsync = [&](int fd) {
      if (!c.fail_fsync) return ::fsync(fd);
      errno = c.error_number;
      return -1;
    };
    calls.close = [&](int fd) {
      const int result = ::close(fd);
      if (!c.fail_close) return result;
      errno = c.error_number;
      return -1;
    };
    PosixFiles files(folder_, "", calls);
    std::string error;
    EXPECT_FALSE(files.write_atomic("blcase.kvi", std::string(10000, 'n'), &error)) << c.step;
    EXPECT_EQ(error, c.reason) << c.step;
    EXPECT_EQ(get("blcase.kvi"), "the old content") << c.step;
    EXPECT_EQ(names(), std::set<std::string>{"blcase.kvi"}) << c.step;

    // The same failures while the content is written piece by piece: the
    // pieces stop coming at the failed write.
    written = 0;
    error.clear();
    std::size_t refused = 0;
    const auto content = [&](const PieceSink& put) {
      for (int i = 0; i < 10; ++i) {
        if (!put(std::string(1000, 'n'))) {
          ++refused;
          return false;
        }
      }
      return true;
    };
    EXPECT_FALSE(files.write_atomic_pieces("blcase.kvi", content, &error)) << c.step;
    EXPECT_EQ(error, c.reason) << c.step;
    EXPECT_EQ(refused, c.fail_write_after >= 0 ? 1u : 0u) << c.step;
    EXPECT_EQ(get("blcase.kvi"), "the old content") << c.step;
    EXPECT_EQ(names(), std::set<std::string>{"blcase.kvi"}) << c.step;
  }
}

// The content written piece by piece replaces the file as write_atomic
// does; content that stops before its end writes nothing.
TEST_F(FolderTest, WriteAtomicPiecesWritesThePiecesInOrderOrNothing) {
  PosixFiles files(folder_, "");
  put("86-123F.KVI", "old");
  chmod((folder_ + "/86-123F.KVI").c_str(), 0640);
  std::string expected;
  std::string error;
  // More than the steps in which the writing back is started.
  ASSERT_TRUE(files.write_atomic_pieces(
      "86-123F.KVI",
      [&](const PieceSink& put) {
        for (int i = 0; i < 100; ++i) {
          const std::string piece(256 * 1024, static_cast<char>('a' + i % 26));
          expected += piece;
          if (!put(piece)) return false;
        }
        return put("");
      },
      &error))
      << error;
  EXPECT_TRUE(get("86-123F.KVI") == expected);
  struct stat st {};
  stat((folder_ + "/86-123F.KVI").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(names(), std::set<std::string>{"86-123F.KVI"});

  EXPECT_FALSE(files.write_atomic_pieces(
      "86-123F.KVI", [](const PieceSink& put) { return put("part") && false; }, &error));
  EXPECT_EQ(error, "the content could not be made");
  EXPECT_TRUE(get("86-123F.KVI") == expected);
  EXPECT_EQ(names(), std::set<std::string>{"86-123F.KVI"});
}

// The descriptors this process holds, each with what it points at ("...
// (deleted)" for a file whose name is gone).
std::map<int, std::string> open_descriptors() {
  std::map<int, std::string> out;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return out;
  const int own = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    if (fd == own) continue;
    char target[4096];
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    out[fd] = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "";
  }
  closedir(dir);
  return out;
}

// A large regular file being replaced is held across the rename and freed
// when the closer closes it; whatever stands at the name, the new file takes
// its place, what a link points at stays, and once the closing is done the
// process holds nothing more than before (nothing of the old file).
TEST_F(FolderTest, AReplacedFileIsFreedOnceClosedWhateverStoodAtTheName) {
  const std::string large(static_cast<std::size_t>(PosixFiles::kFreedAsideSize) + 1, 'o');
  const std::string target = folder_ + "/86-123F.KVI";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a large file", [&] { put("86-123F.KVI", large); }},
      {"a small file", [&] { put("86-123F.KVI", "old"); }},
      // Read all the same where the test runs with the power to.
      {"a large file that cannot be read",
       [&] {
         put("86-123F.KVI", large);
         chmod(target.c_str(), 0200);
       }},
      {"a link to a large file",
       [&] {
         put("elsewhere", large);
         symlink("elsewhere", target.c_str());
       }},
      // Never opened: it would wait for a writer.
      {"a FIFO", [&] { mkfifo(target.c_str(), 0600); }},
      {"nothing", [] {}},
  };
  for (const Case& c : cases) {
    c.make();
    const std::map<int, std::string> before = open_descriptors();
    std::string expected;
    {
      PosixFiles files(folder_, "");
      std::string error;
      ASSERT_TRUE(files.write_atomic_pieces(
          "86-123F.KVI",
          [&](const PieceSink& put_piece) {
            for (int i = 0; i < 12; ++i) {
              const std::string piece(PosixFiles::kPieceSize, static_cast<char>('a' + i));
              expected += piece;
              if (!put_piece(piece)) return false;
            }
            return true;
          },
          &error))
          << c.what << ": " << error;
      files.finish_closing();
      EXPECT_EQ(open_descriptors(), before) << c.what;
    }
    chmod(target.c_str(), 0600);
    EXPECT_TRUE(get("86-123F.KVI") == expected) << c.what;
    struct stat info {};
    EXPECT_EQ(lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << c.what;
    if (std::string(c.what) == "a link to a large file") {
      EXPECT_TRUE(get("elsewhere") == large);
      unlink((folder_ + "/elsewhere").c_str());
    }
    EXPECT_EQ(names(), std::set<std::string>{"86-123F.KVI"}) << c.what;
    unlink(target.c_str());
  }
}

// The system calls that put the new file on the disk are the same whether a
// large file is replaced or none: the closing of the old file is none of
// them. A failing step keeps the large file and holds nothing of it.
TEST_F(FolderTest, ALargeFileReplacedTakesTheSameSystemCallsAndAFailureKeepsIt) {
  const std::string large(static_cast<std::size_t>(PosixFiles::kFreedAsideSize) + 1, 'o');
  int writes = 0;
  int fsyncs = 0;
  int closes = 0;
  int reserves = 0;
  int cuts = 0;
  int failing = 0;  // 1 write, 2 fsync, 3 close
  PosixFiles::SystemCalls calls;
  calls.preallocate = [&](int fd, off_t offset, off_t length) {
    ++reserves;
    return fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length);
  };
  calls.truncate = [&](int fd, off_t size) {
    ++cuts;
    return ftruncate(fd, size);
  };
  calls.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
    ++writes;
    if (failing == 1) {
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, data, size);
  };
  calls.fsync = [&](int fd) {
    ++fsyncs;
    if (failing == 2) {
      errno = EIO;
      return -1;
    }
    return ::fsync(fd);
  };
  calls.close = [&](int fd) {
    ++closes;
    const int result = ::close(fd);
    if (failing != 3) return result;
    errno = EIO;
    return -1;
  };
  const auto counted = [&](bool replacing) {
    unlink((folder_ + "/86-123F.KVI").c_str());
    if (replacing) put("86-123F.KVI", large);
    writes = fsyncs = closes = 0;
    PosixFiles files(folder_, "", calls);
    std::string error;
    EXPECT_TRUE(files.write_atomic("86-123F.KVI", std::string(3000, 'n'), &error)) << error;
    return std::vector<int>{writes, fsyncs, closes};
  };
  EXPECT_EQ(counted(true), counted(false));
  EXPECT_EQ(counted(true), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(reserves + cuts, 0);
  // A small content written in pieces: no reservation, no cut.
  unlink((folder_ + "/86-123F.KVI").c_str());
  writes = fsyncs = closes = 0;
  {
    PosixFiles files(folder_, "", calls);
    std::string error;
    const std::string piece(PosixFiles::kPieceSize, 'n');
    EXPECT_TRUE(files.write_atomic_pieces(
        "86-123F.KVI",
        [&](const PieceSink& put_piece) {
          for (int i = 0; i < 15; ++i) {
            if (!put_piece(piece)) return false;
          }
          return true;
        },
        &error))
        << error;
  }
  EXPECT_EQ((std::vector<int>{writes, fsyncs, closes, reserves, cuts}),
            (std::vector<int>{15, 1, 1, 0, 0}));

  for (failing = 1; failing <= 3; ++failing) {
    put("86-123F.KVI", large);
    const std::map<int, std::string> before = open_descriptors();
    PosixFiles files(folder_, "", calls);
    std::string error;
    EXPECT_FALSE(files.write_atomic("86-123F.KVI", std::string(3000, 'n'), &error)) << failing;
    EXPECT_EQ(open_descriptors(), before) << failing;
    EXPECT_TRUE(get("86-123F.KVI") == large) << failing;
    EXPECT_EQ(names(), std::set<std::string>{"86-123F.KVI"}) << failing;
  }
}

// A large file has its writing back started on a thread of its own as it is
// written, in pieces or whole; whether the writing ends, fails or is cut by
// an exception (memory that ran out while the content was made), the thread
// is done with the file before it is closed, and nothing is left behind: the
// old file stays on failure, no temporary file, no descriptor.
TEST_F(FolderTest, ALargeFileWrittenLeavesNothingBehindHoweverItsWritingEnds) {
  const std::string old(static_cast<std::size_t>(PosixFiles::kFreedAsideSize) + 1, 'o');
  const std::size_t pieces = 48;  // 12 MB: many steps of the writing back
  const std::string piece(PosixFiles::kPieceSize, 'n');
  std::size_t written = 0;
  std::size_t fail_after = 0;  // bytes; 0 never
  PosixFiles::SystemCalls calls = PosixFiles::real_calls();
  calls.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
    if (fail_after > 0 && written + size > fail_after) {
      errno = ENOSPC;
      return -1;
    }
    written += size;
    return ::write(fd, data, size);
  };
  enum class End { whole, failed_write, thrown };
  for (const End end : {End::whole, End::failed_write, End::thrown}) {
    put("86-123F.KVI", old);
    written = 0;
    fail_after = end == End::failed_write ? 10u << 20 : 0;
    const std::map<int, std::string> before = open_descriptors();
    const auto content = [&](const PieceSink& put_piece) {
      for (std::size_t i = 0; i < pieces; ++i) {
        if (end == End::thrown && i == pieces - 4) throw std::bad_alloc();
        if (!put_piece(piece)) return false;
      }
      return true;
    };
    {
      PosixFiles files(folder_, "", calls);
      std::string error;
      if (end == End::thrown) {
        EXPECT_THROW(files.write_atomic_pieces("86-123F.KVI", content, &error), std::bad_alloc);
      } else {
        EXPECT_EQ(files.write_atomic_pieces("86-123F.KVI", content, &error), end == End::whole);
      }
      if (end == End::failed_write) {
        EXPECT_EQ(error, "No space left on device");
      }
    }
    EXPECT_EQ(open_descriptors(), before);
    EXPECT_EQ(get("86-123F.KVI").size(), end == End::whole ? pieces * piece.size() : old.size());
    EXPECT_EQ(names(), std::set<std::string>{"86-123F.KVI"});
    if (end == End::thrown) continue;

    // A large content written whole goes in the same steps.
    put("86-123F.KVI", old);
    written = 0;
    {
      PosixFiles files(folder_, "", calls);
      std::string error;
      const std::string whole(pieces * piece.size(), 'w');
      EXPECT_EQ(files.write_atomic("86-123F.KVI", whole, &error), end == End::whole) << error;
      EXPECT_TRUE(get("86-123F.KVI") == (end == End::whole ? whole : old));
    }
    EXPECT_EQ(open_descriptors(), before);
    EXPECT_EQ(names(), std::set<std::string>{"86-123F.KVI"});
  }
}

// A large content written in pieces has its blocks reserved ahead of the
// writing and is exactly what was given, with no blocks held past its end.
// A refused reservation gives back what was reserved past the end at once
// and the file is written all the same; a cut that fails is a failure of
// the write, which keeps the old file and leaves no temporary file.
TEST_F(FolderTest, ALargeContentInPiecesHoldsNoBlocksPastItsEndWhateverTheReserving) {
  struct Case {
    const char* what;
    int refuse_reservation;  // the reservation refused (1 the first); 0 none
    int error_number;
    int fail_cut;  // the cut that fails (1 the first); 0 none
    const char* reason;  // of the failed write; "" written
  };
  const Case cases[] = {
      {"reserved ahead", 0, 0, 0, ""},
      {"file system that cannot reserve", 1, EOPNOTSUPP, 0, ""},
      {"disk full at a later reservation", 2, ENOSPC, 0, ""},
      {"cut at the end fails", 0, 0, 1, "Input/output error"},
      {"cut after a refused reservation fails", 2, ENOSPC, 1, "Input/output error"},
  };
  // 20 MB and a part of a piece: several steps of the reserving.
  std::string expected;
  for (int i = 0; i < 80; ++i) {
    expected += std::string(PosixFiles::kPieceSize, static_cast<char>('a' + i % 26));
  }
  expected += std::string(12345, 'z');
  const std::string old(static_cast<std::size_t>(PosixFiles::kFreedAsideSize) + 1, 'o');
  for (const Case& c : cases) {
    put("86-123F.KVI", old);
    int reserves = 0;
    int refused_at = 0;  // the reservations made when one was refused
    std::vector<off_t> cuts;
    PosixFiles::SystemCalls calls = PosixFiles::real_calls();
    calls.preallocate = [&](int fd, off_t offset, off_t length) {
      if (++reserves == c.refuse_reservation) {
        // What a disk that fills up does: some blocks taken, then no room.
        fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length / 2);
        refused_at = reserves;
        errno = c.error_number;
        return -1;
      }
      return fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length);
    };
    calls.truncate = [&](int fd, off_t size) {
      cuts.push_back(size);
      if (static_cast<int>(cuts.size()) == c.fail_cut) {
        errno = EIO;
        return -1;
      }
      return ftruncate(fd, size);
    };
    std::string error;
    {
      PosixFiles files(folder_, "", calls);
      const bool written = files.write_atomic_pieces(
          "86-123F.KVI",
          [&](const PieceSink& put_piece) {
            for (std::size_t at = 0; at < expected.size(); at += PosixFiles::kPieceSize) {
              if (!put_piece(std::string_view(expected).substr(at, PosixFiles::kPieceSize))) {
                return false;
              }
            }
            return true;
          },
          &error);
      EXPECT_EQ(written, c.reason[0] == '\0') << c.what << ": " << error;
    }
    EXPECT_EQ(error, c.reason) << c.what;
    EXPECT_GT(reserves, 0) << c.what;
    if (refused_at > 0) {
      EXPECT_EQ(reserves, refused_at) << c.what << ": reserving goes on after a refusal";
      ASSERT_FALSE(cuts.empty()) << c.what;
      EXPECT_LT(cuts.front(), static_cast<off_t>(expected.size())) << c.what << ": not at once";
    }
    EXPECT_EQ(names(), std::set<std::string>{"86-123F.KVI"}) << c.what;
    if (c.reason[0] != '\0') {
      EXPECT_TRUE(get("86-123F.KVI") == old) << c.what;
      continue;
    }
    EXPECT_TRUE(get("86-123F.KVI") == expected) << c.what;
    struct stat info {};
    ASSERT_EQ(stat((folder_ + "/86-123F.KVI").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, static_cast<off_t>(expected.size())) << c.what;
    EXPECT_LT(info.st_blocks * 512, info.st_size + (1 << 20)) << c.what << ": blocks past the end";
  }
}

// A file comes in pieces, in order; the reader may stop early.
TEST_F(FolderTest, ReadPiecesGivesTheFileInOrderAndStopsWhenAsked) {
  std::string content;
  for (int i = 0; i < 300000; ++i) content += std::to_string(i) + "\n";
  put("blcase.kvi", content);
  PosixFiles files(folder_, "");
  std::string read;
  std::size_t pieces = 0;
  std::string error;
  EXPECT_TRUE(files.read_pieces(
      "blcase.kvi",
      [&](std::string_view piece) {
        EXPECT_LE(piece.size(), 256u * 1024);
        read.append(piece);
        ++pieces;
        return true;
      },
      &error));
  EXPECT_TRUE(read == content);
  EXPECT_GT(pieces, 1u);

  pieces = 0;
  EXPECT_TRUE(files.read_pieces(
      "blcase.kvi", [&](std::string_view) { return ++pieces < 1; }, &error));
  EXPECT_EQ(pieces, 1u);

  put("empty.kvi", "");
  pieces = 0;
  EXPECT_TRUE(files.read_pieces(
      "empty.kvi", [&](std::string_view) { return ++pieces > 0; }, &error));
  EXPECT_EQ(pieces, 0u);

  EXPECT_FALSE(files.read_pieces(
      "nothere.kvi", [](std::string_view) { return true; }, &error));
  EXPECT_EQ(error, "No such file or directory");
  mkdir((folder_ + "/adir").c_str(), 0755);
  EXPECT_FALSE(files.read_pieces(
      "adir", [](std::string_view) { return true; }, &error));
  EXPECT_EQ(error, "Is a directory");
  rmdir((folder_ + "/adir").c_str());
}

TEST_F(FolderTest, WriteToAFolderThatIsNotThereFailsWithTheReason) {
  PosixFiles files(folder_ + "/missing", "");
  std::string error;
  EXPECT_FALSE(files.write_atomic("SUGGESTN.KVI", "text", &error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(files.write_new("86-123F", ".SAV", "text", &error));
  EXPECT_EQ(error, "No such file or directory");
}

// A real full disk: a tiny tmpfs over the folder, where mounting is allowed.
TEST_F(FolderTest, FullDiskKeepsTheOldFile) {
  if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  mounted_ = true;
  put("86-123F.KVI", "the old fact file");
  PosixFiles files(folder_, "");
  std::string error;
  EXPECT_FALSE(files.write_atomic("86-123F.KVI", std::string(200000, 'f'), &error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_EQ(get("86-123F.KVI"), "the old fact file");
  EXPECT_EQ(names(), std::set<std::string>{"86-123F.KVI"});
  EXPECT_FALSE(files.write_new("86-123F", ".SAV", std::string(200000, 'f'), &error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_EQ(names(), std::set<std::string>{"86-123F.KVI"});
}

TEST_F(FolderTest, WriteNewNeverReplacesAFileAndNumbersTheName) {
  PosixFiles files(folder_, "");
  std::string error;
  put("86-123F.SAV", "earlier run");
  EXPECT_EQ(files.write_new("86-123F", ".SAV", "one", &error), "86-123F1.SAV");
  EXPECT_EQ(files.write_new("86-123F", ".SAV", "two", &error), "86-123F2.SAV");
  EXPECT_EQ(files.write_new("KOVID", ".SAV", "edited", &error), "KOVID.SAV");
  EXPECT_EQ(get("86-123F.SAV"), "earlier run");
  EXPECT_EQ(get("86-123F1.SAV"), "one");
  EXPECT_EQ(get("86-123F2.SAV"), "two");
  EXPECT_EQ(get("KOVID.SAV"), "edited");
}

// What taking a stopped consultation up needs of the folder: the names that
// begin so, when a file was changed, and a rename that never lands on a
// file.
TEST_F(FolderTest, NamesTimesAndRenamesNeverOverAFile) {
  PosixFiles files(folder_, "");
  put("86-123F.SAV", "first");
  put("86-123F1.SAV", "second");
  put("86-123D.SAV", "text");
  put("86-123F.SAV.DONE", "done before");
  mkdir((folder_ + "/86-123F2.SAV").c_str(), 0700);
  std::vector<std::string> found = files.names_starting("86-123F");
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"86-123F.SAV", "86-123F.SAV.DONE", "86-123F1.SAV",
                                             "86-123F2.SAV"}));
  const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 5}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder_ + "/86-123F1.SAV").c_str(), times, 0), 0);
  EXPECT_EQ(files.modified("86-123F1.SAV"), (FileTime{1'700'000'000, 5}));
  EXPECT_FALSE(files.modified("86-123F2.SAV")) << "a folder is no file";
  EXPECT_FALSE(files.modified("missing"));

  std::string error;
  EXPECT_EQ(files.rename_new("86-123F.SAV", "86-123F.SAV.DONE", "", &error), "86-123F.SAV.DONE1");
  EXPECT_EQ(get("86-123F.SAV.DONE"), "done before");
  EXPECT_EQ(get("86-123F.SAV.DONE1"), "first");
  EXPECT_EQ(names().count("86-123F.SAV"), 0u);
  // A file larger than a whole read may be is renamed all the same.
  const std::string large((17u << 20) + 1, 'x');
  put("86-123F1.SAV", large);
  EXPECT_EQ(files.rename_new("86-123F1.SAV", "86-123F1.SAV.DONE", "", &error),
            "86-123F1.SAV.DONE");
  EXPECT_EQ(get("86-123F1.SAV.DONE"), large);
  EXPECT_FALSE(files.rename_new("missing", "missing.DONE", "", &error));
  EXPECT_EQ(error, "No such file or directory");
  rmdir((folder_ + "/86-123F2.SAV").c_str());
}

TEST_F(FolderTest, ReadGivesTheWholeFileOrTheSystemsReason) {
  PosixFiles files(folder_, "");
  std::string error;
  put("blcase.kvi", std::string("a\0b\r\n", 5));
  EXPECT_EQ(files.read("blcase.kvi", &error), std::string("a\0b\r\n", 5));
  const std::string large(1'000'003, 'L');
  put("large.kvi", large);
  EXPECT_TRUE(files.read("large.kvi", &error) == large);
  put("empty.kvi", "");
  EXPECT_EQ(files.read("empty.kvi", &error), "");
  EXPECT_FALSE(files.read("nothere.kvi", &error));
  EXPECT_EQ(error, "No such file or directory");
  mkdir((folder_ + "/adir").c_str(), 0755);
  EXPECT_FALSE(files.read("adir", &error));
  EXPECT_EQ(error, "Is a directory");
  rmdir((folder_ + "/adir").c_str());
}

TEST_F(FolderTest, InstalledFilesComeFromTheDataFolder) {
  put("BLHELP.KVI", "help text");
  PosixFiles files(".", folder_);
  EXPECT_EQ(files.read_installed("BLHELP.KVI"), "help text");
  EXPECT_FALSE(files.read_installed("NOSUCH.KVI"));
}

}  // namespace
}  // namespace kovi

namespace kovi {
namespace {

// A name that just fits the folder's limit is written: its temporary name,
// longer by the process id, is cut to fit; a longer one is refused and
// name_fits says so beforehand.
TEST_F(FolderTest, TemporaryNamesFitWheneverTheTargetsNameFits) {
  PosixFiles files(folder_, "");
  const std::string longest(255, 'n');
  std::string error;
  EXPECT_TRUE(files.name_fits(longest));
  EXPECT_TRUE(files.write_atomic(longest, "content", &error)) << error;
  EXPECT_EQ(get(longest), "content");
  EXPECT_EQ(names(), std::set<std::string>{longest});
  const std::string too_long(256, 'n');
  EXPECT_FALSE(files.name_fits(too_long));
  EXPECT_FALSE(files.write_atomic(too_long, "content", &error));
  EXPECT_EQ(error, "File name too long");
}

TEST_F(FolderTest, OnlyRegularFilesOfASaneSizeAreRead) {
  ASSERT_EQ(mkfifo((folder_ + "/fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/null", (folder_ + "/device").c_str()), 0);
  {
    std::ofstream big(folder_ + "/big", std::ios::binary);
    big.seekp(static_cast<std::streamoff>(PosixFiles::kMaxReadSize));
    big.put('x');
  }
  put("small", "fits");
  EXPECT_EQ(get("fifo"), "<not a regular file>");
  EXPECT_EQ(get("device"), "<not a regular file>");
  EXPECT_EQ(read_whole("fifo"), "<not a regular file>");
  EXPECT_EQ(read_whole("big"), "<larger than 16 MB>");
  EXPECT_EQ(read_whole("small"), "fits");
  EXPECT_EQ(get("small"), "fits");
  EXPECT_EQ(get_placed("fifo"), "<not a regular file>");
  EXPECT_EQ(get_placed("device"), "<not a regular file>");
  EXPECT_EQ(get_placed("small"), "fits");
}

// Read at places, a file gives what it held when it was opened, or, when it
// changed while it was read (grown, shrunk, rewritten), an error: never
// bytes of two versions as if they were one.
TEST_F(FolderTest, AFileReadAtPlacesIsWhatItHeldOrAnError) {
  std::string content;
  for (int i = 0; i < 3000; ++i) content += std::to_string(i) + "\n";
  const std::string path = folder_ + "/blcase.kvi";
  // The file's times set in the past, so that a change made within the
  // clock's tick is seen too.
  const auto put_old = [&] {
    put("blcase.kvi", content);
    const timespec times[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  const auto append = [&] { std::ofstream(path, std::ios::app) << "fact([\"more\"])\n"; };
  const auto rewrite = [&] {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(10);
    file << "XX";
  };
  const auto shrink = [&] { ASSERT_EQ(truncate(path.c_str(), 100), 0); };
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    bool changed;
  };
  const Case cases[] = {
      {"unchanged", {}, false},
      {"grown", append, true},
      {"rewritten in place", rewrite, true},
      {"shrunk", shrink, true},
  };
  for (const Case& c : cases) {
    put_old();
    EXPECT_EQ(get_placed("blcase.kvi", c.meanwhile),
              c.changed ? "<changed while it was read>" : content)
        << c.what;
  }
  EXPECT_EQ(get_placed("nothere.kvi"), "<No such file or directory>");
  mkdir((folder_ + "/adir").c_str(), 0755);
  EXPECT_EQ(get_placed("adir"), "<Is a directory>");
  rmdir((folder_ + "/adir").c_str());
}

// The temporary files of a process that is gone go; those of a live one, of
// another naming, and folders stay.
TEST_F(FolderTest, StaleTemporaryFilesAreRemoved) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string dead = ".a.KVI.tmp" + std::to_string(gone) + "-0";
  const std::string live = ".a.KVI.tmp" + std::to_string(getppid()) + "-1";
  for (const std::string& name : {dead, live, std::string(".tmp1-0"), std::string(".a.tmp-0"),
                                  std::string(".a.tmp12x-0"), std::string("a.tmp1-0")}) {
    put(name, "x");
  }
  PosixFiles files(folder_, "");
  EXPECT_EQ(files.remove_stale_temporaries(), 1);
  EXPECT_EQ(names(),
            (std::set<std::string>{live, ".tmp1-0", ".a.tmp-0", ".a.tmp12x-0", "a.tmp1-0"}));
}

}  // namespace
}  // namespace kovi
