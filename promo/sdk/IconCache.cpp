#include "promo/sdk/IconCache.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/Application.h"

namespace fs = std::filesystem;

namespace iconcache {
namespace {

// Store package ids are far shorter; a longer name is cut so the file system takes it.
constexpr std::size_t kMaxNameLength = 200;

}  // namespace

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
  std::ifstream in(fileOf(packageId), std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *bytes = all.str();
  return true;
}

bool writeIfAbsent(const std::string& packageId, const std::string& bytes) {
  if (engine::Application::persistentDataPath().empty() || has(packageId)) return false;
  fs::path file = fileOf(packageId);
  fs::path part = file;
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
