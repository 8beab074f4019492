// Another program holding a lock on a file, for tests of how files are
// shared. Linux only.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Another program holding a classic fcntl lock (F_RDLCK or F_WRLCK) on a
// file until destroyed.
class LockHolder {
 public:
  LockHolder(const std::string& path, short lockType) {
    // The child only makes system calls: it may be forked from a process
    // with threads.
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) std::abort();
    child_ = fork();
    if (child_ == 0) {
      const int fd = open(path.c_str(), O_RDWR);
      struct flock lock {};
      lock.l_type = lockType;
      lock.l_whence = SEEK_SET;
      const char locked = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      if (write(ready[1], &locked, 1) != 1) _exit(1);
      char ignored;
      close(release_[1]);
      while (read(release_[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release_[0]);
    char locked = 'n';
    locked_ = read(ready[0], &locked, 1) == 1 && locked == 'y';
    close(ready[0]);
  }
  ~LockHolder() {
    close(release_[1]);
    waitpid(child_, nullptr, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool locked() const { return locked_; }

 private:
  pid_t child_ = -1;
  int release_[2] = {-1, -1};
  bool locked_ = false;
};
