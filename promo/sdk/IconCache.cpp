/*
 * Keeps downloaded icons as PNG files in the data folder, within a byte budget. The functions
 * reach a file through fileOf(), so a package id is cleaned the same way for lookup, reading,
 * writing and removal. writeIfAbsent() first has makeRoom() delete old icons, then writes a
 * temporary file and renames it. It does not examine the bytes itself: a caller has to run
 * acceptable() on them before.
 */
#include "promo/sdk/IconCache.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/image/Picture.h"
#include "engine/services/AppSettings.h"
#include "engine/services/Application.h"

namespace fs = std::filesystem;

namespace iconcache {
namespace {

// Store package ids are far shorter; a longer name is cut so the file system takes it.
constexpr std::size_t kMaxNameLength = 200;

}  // namespace

// Cuts first, then replaces: "com.foo/bar" becomes "com.foo_bar", ".x" becomes "_.x" and an empty
// id becomes "_". Different ids can end up with one name, as "a/b" and "a_b" do, and then share a
// file.
std::string safeName(const std::string& packageId) {
  std::string name = packageId.substr(0, kMaxNameLength);
  for (char& c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '-';
    if (!plain) c = '_';
  }
  if (name.empty() || name[0] == '.') name.insert(name.begin(), '_');
  return name;
}

fs::path fileOf(const std::string& packageId) {
  return engine::Application::persistentDataPath() / (safeName(packageId) + ".png");
}

bool has(const std::string& packageId) {
  std::error_code ec;
  return fs::is_regular_file(fileOf(packageId), ec);
}

bool read(const std::string& packageId, std::string* bytes) {
  std::error_code ec;
  fs::path file = fileOf(packageId);
  long long budget = engine::AppSettings::integer("iconCacheBytes");
  std::uintmax_t size = fs::file_size(file, ec);
  // ec is tested before symlink_status() overwrites it, so a failed size query still counts. The
  // entry itself is examined, not what it points to, so a symbolic link is not read. A budget of
  // zero or less turns reading off.
  if (ec || !fs::is_regular_file(fs::symlink_status(file, ec)) || budget <= 0 ||
      size > static_cast<std::uintmax_t>(budget))
    return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *bytes = all.str();
  return true;
}

void remove(const std::string& packageId) {
  std::error_code ec;
  fs::remove(fileOf(packageId), ec);
}

int maxSide() {
  long long side = engine::AppSettings::integer("iconMaxSide");
  return side > 0 && side <= 4096 ? static_cast<int>(side) : 512;
}

bool acceptable(const std::string& bytes, std::string* why) {
  engine::Picture picture;
  return engine::Picture::decode(bytes, &picture, why, maxSide());
}

namespace {

/// Removes the oldest icons until `incoming` more bytes fit the budget; false when they
/// cannot fit at all.
bool makeRoom(std::uintmax_t incoming, const fs::path& keep) {
  long long setting = engine::AppSettings::integer("iconCacheBytes");
  std::uintmax_t budget = setting > 0 ? static_cast<std::uintmax_t>(setting) : 0;
  if (incoming > budget) return false;
  struct Icon {
    fs::file_time_type written;
    fs::path path;
    std::uintmax_t size;
  };
  std::vector<Icon> icons;
  std::uintmax_t total = 0;
  std::error_code ec;
  const fs::path& folder = engine::Application::persistentDataPath();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Errors of a single entry go into their own code, so that entry is skipped; an error in ec
    // would end the whole walk.
    std::error_code one;
    if (it->path().extension() != ".png" || it->path() == keep ||
        !fs::is_regular_file(it->symlink_status(one)))
      continue;
    std::uintmax_t size = it->file_size(one);
    if (one) continue;
    icons.push_back({fs::last_write_time(it->path(), one), it->path(), size});
    total += size;
  }
  std::sort(icons.begin(), icons.end(),
            [](const Icon& a, const Icon& b) { return a.written < b.written; });
  // Removes the oldest first and stops as soon as the new icon fits. With a budget of 100, an
  // older icon of 50, a newer one of 40 and 30 incoming, 120 is too much; removing the 50 leaves
  // 70, and the 40 stays. A file that cannot be removed still counts in the total.
  for (const Icon& icon : icons) {
    if (total + incoming <= budget) break;
    if (fs::remove(icon.path, ec)) total -= icon.size;
  }
  return total + incoming <= budget;
}

}  // namespace

bool writeIfAbsent(const std::string& packageId, const std::string& bytes) {
  if (engine::Application::persistentDataPath().empty() || has(packageId)) return false;
  fs::path file = fileOf(packageId);
  if (!makeRoom(bytes.size(), file)) {
    engine::Log::error("icon cache: " + file.filename().string() +
                       " is larger than the whole icon budget; not kept");
    return false;
  }
  fs::path part = file;
  // The name now ends in ".part", so makeRoom() does not count a leftover as an icon and has()
  // does not find it.
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      engine::Log::error("icon cache: cannot write " + file.filename().string());
      std::error_code ec;
      fs::remove(part, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(part, file, ec);
  if (ec) {
    engine::Log::error("icon cache: cannot write " + file.filename().string() + ": " +
                       ec.message());
    fs::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace iconcache
