/*
 * Reads and writes GhostTrace files, with load and save both taking the file's place from pathOf.
 * load checks the size, the decoding and then the level named inside, and gives a trace only if
 * all pass; save fills a temporary file, flushes it and renames it into place.
 */
#include "game/outcomes/GhostFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/SceneSource.h"

namespace ghost_files {

namespace {

/// The largest file a whole trace can be: anything longer is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 128 + GhostTrace::kMaxPoses * 20;

// write may take only part of the bytes or be interrupted by a signal, so the loop carries on from
// done until none are left.
bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path pathOf(const std::filesystem::path& dataFolder, int mode, int level) {
  return dataFolder / "ghosts" / (std::to_string(mode) + "_" + std::to_string(level) + ".ghost");
}

std::optional<GhostTrace> load(const std::filesystem::path& dataFolder, int mode, int level) {
  std::filesystem::path file = pathOf(dataFolder, mode, level);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  auto ignored = [&file](const std::string& reason) -> std::optional<GhostTrace> {
    engine::Log::info("ghost " + file.string() + " ignored: " + reason);
    return std::nullopt;
  };
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return ignored(ec ? "cannot be read" : "too large");
  std::string bytes, why;
  if (!engine::readWholeFile(file, "ghost", bytes, &why)) return ignored(why);
  std::optional<GhostTrace> trace = GhostTrace::decode(bytes, &why);
  if (!trace) return ignored(why);
  // A file renamed to another level's name still decodes, so the level stored inside is compared
  // too.
  if (trace->mode != mode || trace->level != level) return ignored("made on another level");
  return trace;
}

bool save(const std::filesystem::path& dataFolder, const GhostTrace& trace) {
  std::filesystem::path file = pathOf(dataFolder, trace.mode, trace.level);
  std::filesystem::path temporary = file;
  // Being in the same folder keeps the rename within one file system; the process id keeps two
  // running games off each other's temporary file.
  temporary += ".tmp" + std::to_string(::getpid());
  auto failed = [&](const std::string& what) {
    engine::Log::error("ghost " + file.string() + " not kept: " + what);
    std::error_code ignore;
    std::filesystem::remove(temporary, ignore);
    return false;
  };
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return failed(ec.message());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failed(std::strerror(errno));
  // Flushed before the rename, so the final name is not given to data still waiting to reach the
  // disk.
  bool written = writeAll(fd, trace.encode()) && ::fsync(fd) == 0;
  // Saved before close, which may overwrite errno; an error from close counts only if the writing
  // succeeded.
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) return failed(std::strerror(error));
  std::filesystem::rename(temporary, file, ec);
  if (ec) return failed(ec.message());
  return true;
}

}  // namespace ghost_files
