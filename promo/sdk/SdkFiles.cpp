/*
 * Finds, reads and deciphers the SDK's packaged texts, and turns packaged pictures into named
 * sprites. A picture goes from requestPicture() through the caller's wait to applyPicture(), which
 * registers it under a name built from the request's address. releasePicture() rebuilds that name
 * from the path, so both sides must form it alike.
 */
#include "promo/sdk/SdkFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Picture.h"
#include "engine/net/HttpRequest.h"
#include "engine/scene/ui/Image.h"
#include "engine/scene/ui/Sprites.h"
#include "engine/services/AppSettings.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "promo/sdk/GameId.h"
#include "promo/sdk/StringCipher.h"

namespace sdkfiles {
namespace {

// Packaged texts are a few KiB; anything far larger is not ours.
constexpr std::uintmax_t kMaxPackagedFileBytes = 4u * 1024u * 1024u;

}  // namespace

std::string packagedPath(const std::string& fileName) {
  // The stored prefix never carries a path separator, so the file stays in the folder.
  return engine::Application::packagedDataPath().string() + "/" + GameId::storedId() + fileName;
}

std::string requestAddress(const std::string& path) {
  if (engine::Application::isAndroid()) return path;
  // The packaged path is absolute, so "file://" and the path make the usual three slashes.
  return "file://" + path;
}

bool readFile(const std::string& path, std::string* out, std::string* why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    *why = "no file " + path;
    return false;
  }
  // On an error file_size() returns the largest uintmax_t, and ec is tested after the call has set
  // it, so a failed query is refused as well. A file of exactly 4,194,304 bytes still passes.
  if (std::filesystem::file_size(path, ec) > kMaxPackagedFileBytes || ec) {
    *why = path + " is too large to be a packaged text";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that did not open has failbit without eof and ends here. An empty file sets failbit on
  // `text`, not on `in`, so it succeeds with empty output.
  if (!in && !in.eof()) {
    *why = "cannot read " + path;
    return false;
  }
  *out = text.str();
  return true;
}

std::string decipher(const std::string& cipherText) {
  std::string plain = PelloryAdSdk::StringCipher::Decrypt(
      cipherText, engine::AppSettings::text("cipherPassphrase"));
  if (plain.empty() && !cipherText.empty()) engine::Log::error("a packaged text does not decipher");
  return plain;
}

std::string spriteFromBytes(const std::string& key, const std::string& bytes, int maxSide) {
  engine::Picture picture;
  std::string why;
  std::string name = "runtime:" + key;
  if (!engine::Picture::decode(bytes, &picture, &why, maxSide)) {
    engine::Log::error("picture " + key + " does not decode: " + why);
    engine::Sprites::unregisterPicture(name);  // an empty sprite, not a stale picture
    return name;
  }
  // Read before the call because the order in which arguments are evaluated is unspecified, and
  // takeRgba() might otherwise run first.
  const int width = picture.width(), height = picture.height();
  engine::Sprites::registerPicture(name, width, height, picture.takeRgba());
  return name;
}

void releasePicture(const std::string& path) {
  if (!path.empty()) engine::Sprites::unregisterPicture("runtime:" + requestAddress(path));
}

std::shared_ptr<engine::HttpRequest> requestPicture(const std::string& path) {
  return engine::HttpRequest::start(requestAddress(path));
}

bool applyPicture(const engine::HttpRequest& request, engine::GameObject* target,
                  std::string* sprite) {
  const engine::HttpResponse& response = request.response();
  if (!response.ok) {
    engine::Log::info("filenotfound" + response.error);
    return false;
  }
  // The sprite is registered and its name handed out before the image is looked up, so the caller
  // receives the name even when no image is found and the result is false.
  std::string name = spriteFromBytes(request.url(), response.body);
  if (sprite) *sprite = name;
  auto* image = target ? target->getComponent<engine::Image>() : nullptr;
  if (!image) {
    engine::Log::error("no UI image to show " + request.url() + " on");
    return false;
  }
  image->sprite = name;
  image->setEnabled(true);
  return true;
}

}  // namespace sdkfiles
