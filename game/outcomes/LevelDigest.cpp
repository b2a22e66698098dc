/*
 * Identifies a level's content by hashing the bytes of its track file followed by a text form of
 * its table row. The mode picks the table, the level picks the row, and the row names the file.
 * Every failure on the way, from an unknown level to a failed hash step, ends in an empty text.
 */
#include "game/outcomes/LevelDigest.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>

#include "engine/math/Mathf.h"
#include "engine/services/Application.h"
#include "game/flow/DeathLevels.h"
#include "game/flow/GalaxyLevels.h"
#include "game/flow/ImpossibleLevels.h"
#include "game/flow/MultiLevels.h"
#include "game/flow/RampsLevels.h"

namespace {

using level_tables::LevelRow;

// The track files are named after the mode as the level tool names them; a test holds the
// two lists together.
constexpr std::array<const char*, 5> kTrackFilePrefix{"Ramps", "Impossible", "Death", "Galaxy",
                                                      "Multi"};

// An unknown mode gives an empty span, so the caller's range check on the level also keeps the
// mode inside `kTrackFilePrefix`.
std::span<const LevelRow> rowsOf(int mode) {
  switch (mode) {
    case 0:
      return level_tables::kRampsLevels;
    case 1:
      return level_tables::kImpossibleLevels;
    case 2:
      return level_tables::kDeathLevels;
    case 3:
      return level_tables::kGalaxyLevels;
    case 4:
      return level_tables::kMultiLevels;
    default:
      return {};
  }
}

// This text is hashed, so a change to its wording, order or number format changes the digest of
// every level.
std::string rowText(const LevelRow& row) {
  using engine::mathf::formatFloat;
  auto place = [](const std::optional<engine::Vector3>& at) {
    return at ? formatFloat(at->x) + " " + formatFloat(at->y) + " " + formatFloat(at->z)
              : std::string("kept");
  };
  return "entry " + std::to_string(row.entry) + "\nfinish " + place(row.finish) + " " +
         formatFloat(row.finishYaw) + "\nboundary " + place(row.boundary) + "\nsky " +
         std::to_string(row.sky) + "\n";
}

}  // namespace

std::string levelDigest(int mode, int level) {
  std::span<const LevelRow> rows = rowsOf(mode);
  if (level < 0 || static_cast<size_t>(level) >= rows.size()) return "";
  const LevelRow& row = rows[static_cast<size_t>(level)];
  char file[48];
  // The number comes from the row's entry and not from `level`: mode 0 with entry 4 opens
  // Ramps05.json.
  std::snprintf(file, sizeof file, "%s%02d.json", kTrackFilePrefix[static_cast<size_t>(mode)],
                row.entry + 1);
  // Binary mode keeps line endings as they are on disk, so the same file hashes alike on each
  // platform.
  std::ifstream in(engine::Application::packagedDataPath() / "levels" / file, std::ios::binary);
  if (!in) return "";
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  data += rowText(row);

  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned char hash[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), hash, &length) != 1)
    return "";
  std::string hex;
  static constexpr char kDigits[] = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x3f becomes "3f".
    hex += kDigits[hash[i] >> 4];
    hex += kDigits[hash[i] & 15];
  }
  return hex;
}
