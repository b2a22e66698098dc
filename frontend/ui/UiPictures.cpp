#include "frontend/ui/UiPictures.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ui/Sprites.h"

namespace frontend {
namespace {

using Clock = std::chrono::steady_clock;

unsigned upload(int width, int height, const unsigned char* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

/// A packaged name is a relative path of plain parts, so a sprite name never leaves the
/// pictures folder.
bool isPlainRelativeName(const std::string& name) {
  std::filesystem::path p(name);
  if (name.empty() || p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == ".." || part == "." || part.empty()) return false;
  return true;
}

bool isPictureFile(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

struct UiPictures::Entry {
  UiPicture picture;
  /// Version of the run-time picture uploaded (0: none).
  std::uint64_t spriteVersion = 0;
  /// File the texture came from and its time, to see a rewritten file.
  std::filesystem::path file;
  std::filesystem::file_time_type fileTime{};
  Clock::time_point nextLook{};
  /// When the picture was last asked for.
  Clock::time_point lastUse{};

  void release() {
    if (picture.texture) glDeleteTextures(1, &picture.texture);
    picture.texture = 0;
  }
  /// Lets the texture go so that the next find() reads the picture again.
  void forget();
};

UiPictures::UiPictures() = default;

UiPictures::~UiPictures() {
  for (auto& [name, entry] : entries_) entry->release();
}

void UiPictures::setFolder(const std::filesystem::path& folder) {
  folder_ = folder;
  borders_.clear();
  std::ifstream in(folder / "borders.json");
  if (!in) return;
  try {
    nlohmann::json j = nlohmann::json::parse(in);
    for (const auto& [name, border] : j.at("borders").items()) borders_[name] = border.get<int>();
  } catch (const std::exception& e) {
    engine::Log::error("pictures: unreadable borders.json: " + std::string(e.what()));
  }
}

size_t UiPictures::size() const {
  size_t n = 0;
  for (const auto& [name, entry] : entries_)
    if (entry->picture.texture) ++n;
  return n;
}

void UiPictures::Entry::forget() {
  release();
  // Asked for again, it is read afresh at once.
  spriteVersion = 0;
  file.clear();
  nextLook = {};
}

void UiPictures::releaseUnused(std::chrono::steady_clock::time_point now) {
  for (auto& [name, entry] : entries_)
    if (entry->picture.texture && now - entry->lastUse >= kIdleRelease) entry->forget();
}

void UiPictures::releaseAll() {
  for (auto& [name, entry] : entries_)
    if (entry->picture.texture) entry->forget();
}

const UiPicture* UiPictures::find(const std::string& name) {
  if (name.empty()) return nullptr;
  std::unique_ptr<Entry>& slot = entries_[name];
  if (!slot) slot = std::make_unique<Entry>();
  Entry& e = *slot;
  const Clock::time_point now = Clock::now();
  e.lastUse = now;

  // A picture registered at run time wins, and a new version replaces the texture.
  if (auto sprite = engine::Sprites::find(name)) {
    if (e.spriteVersion != sprite->version) {
      e.release();
      e.picture = {upload(sprite->width, sprite->height, sprite->rgba.data()), sprite->width,
                   sprite->height, 0};
      e.spriteVersion = sprite->version;
      e.file.clear();
    }
    return &e.picture;
  }
  if (e.spriteVersion) {  // unregistered since: look again below
    e.release();
    e.spriteVersion = 0;
  }

  if (e.picture.texture && e.file.empty()) return &e.picture;
  if (now < e.nextLook) return e.picture.texture ? &e.picture : nullptr;
  e.nextLook = now + std::chrono::seconds(1);

  std::filesystem::path file;
  if (isPlainRelativeName(name) && !folder_.empty()) {
    file = folder_ / (name + ".png");
  } else if (std::filesystem::path(name).is_absolute() && isPictureFile(name)) {
    file = name;
  } else {
    return nullptr;
  }
  std::error_code ec;
  auto time = std::filesystem::last_write_time(file, ec);
  if (ec) return e.picture.texture ? &e.picture : nullptr;
  if (e.file == file && e.fileTime == time) return e.picture.texture ? &e.picture : nullptr;

  int w = 0, h = 0, channels = 0;
  // stb keeps one flip switch for the process; the 3D textures turn it on for their loads.
  stbi_set_flip_vertically_on_load(0);
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    engine::Log::error("pictures: cannot read " + file.string() + ": " + stbi_failure_reason());
    e.file = file;
    e.fileTime = time;
    return e.picture.texture ? &e.picture : nullptr;
  }
  if (w > 8192 || h > 8192) {
    engine::Log::error("pictures: " + file.string() + " is too large to draw");
    stbi_image_free(pixels);
    e.file = file;
    e.fileTime = time;
    return e.picture.texture ? &e.picture : nullptr;
  }
  e.release();
  auto border = borders_.find(name);
  e.picture = {upload(w, h, pixels), w, h, border == borders_.end() ? 0 : border->second};
  stbi_image_free(pixels);
  // Packaged pictures never change while the game runs; a file given by path may.
  e.file = isPlainRelativeName(name) ? std::filesystem::path() : file;
  e.fileTime = time;
  return &e.picture;
}

}  // namespace frontend
