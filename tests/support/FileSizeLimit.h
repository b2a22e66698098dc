#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

/// Caps the size of files this process writes (as `ulimit -f` does) until it goes out of
/// scope. Writes past the cap fail with EFBIG instead of raising SIGXFSZ. Unlike file
/// permissions, the cap binds root too, so tests can make the store's writes fail wherever
/// they run.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

}  // namespace testing_support
