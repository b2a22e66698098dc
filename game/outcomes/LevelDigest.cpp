#include "game/outcomes/LevelDigest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <span>

#include "engine/core/SceneSource.h"
#include "engine/math/Mathf.h"
#include "engine/services/Application.h"
#include "game/flow/LevelTables.h"

namespace level_digest {

namespace {

using level_tables::LevelRow;

/// The row as text, every number in the shortest form that reads back: part of the drive as
/// much as the track is (a moved finish changes the time).
std::string rowText(const LevelRow& row) {
  using engine::mathf::formatFloat;
  auto place = [](const std::optional<engine::Vector3>& p) {
    if (!p) return std::string("kept");
    return formatFloat(p->x) + " " + formatFloat(p->y) + " " + formatFloat(p->z);
  };
  return "entry " + std::to_string(row.entry) + "\nfinish " + place(row.finish) + " " +
         formatFloat(row.finishYaw) + "\nboundary " + place(row.boundary) + "\nsky " +
         std::to_string(row.sky) + "\n";
}

std::string sha256Hex(std::span<const std::string_view> parts) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  &EVP_MD_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return {};
  for (std::string_view part : parts)
    if (EVP_DigestUpdate(context.get(), part.data(), part.size()) != 1) return {};
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return {};
  std::string hex;
  hex.reserve(length * 2);
  static constexpr char kHex[] = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace

std::string levelDigest(int mode, int level, const std::filesystem::path& packaged) {
  if (packaged.empty()) return {};  // not "levels/" of whatever folder the process is in
  std::span<const LevelRow> rows = level_tables::rowsOf(mode);
  if (level < 0 || level >= static_cast<int>(rows.size())) return {};
  const LevelRow& row = rows[static_cast<size_t>(level)];
  char name[40];
  std::snprintf(name, sizeof name, "%s%02d.json",
                level_tables::kModeNames[static_cast<size_t>(mode)], row.entry + 1);
  std::string file;
  if (!engine::readWholeFile(packaged / "levels" / name, "level file", file, nullptr)) return {};
  std::string rowPart = rowText(row);
  // Each part's length goes in first, so moving bytes between the two cannot collide.
  std::string lengths = std::to_string(file.size()) + " " + std::to_string(rowPart.size()) + "\n";
  const std::string_view parts[] = {lengths, file, rowPart};
  return sha256Hex(parts);
}

std::string levelDigest(int mode, int level) {
  return levelDigest(mode, level, engine::Application::packagedDataPath());
}

}  // namespace level_digest
