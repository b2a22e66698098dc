#pragma once

#include <memory>
#include <string>

namespace engine {
class GameObject;
class HttpRequest;
}  // namespace engine

/// File helpers shared by the SDK's first-screen and privacy components.
namespace sdkfiles {

/// The packaged data folder + "/" + the stored "GameId" + the file name (nothing between
/// the id and the name).
std::string packagedPath(const std::string& fileName);
/// The address a web request reads a packaged file from: the path itself on Android, a
/// file:// address elsewhere.
std::string requestAddress(const std::string& path);
/// Reads a packaged file directly (at most a few MiB); false with a reason.
bool readFile(const std::string& path, std::string* out, std::string* why);
/// Deciphers a packaged or fetched text with the app's passphrase; empty text (and an
/// error line that never names the passphrase) when it does not decipher.
std::string decipher(const std::string& cipherText);
/// Decodes picture bytes into a sprite the UI can show ("runtime:" + key). A picture that
/// does not decode is logged and gives an empty sprite, never a crash. `maxSide` bounds
/// the picture as Picture::decode does (0: the picture setting).
std::string spriteFromBytes(const std::string& key, const std::string& bytes, int maxSide = 0);

/// Starts the web request of a picture (a packaged path, through requestAddress).
std::shared_ptr<engine::HttpRequest> requestPicture(const std::string& path);
/// Gives the finished request's picture to the UI image of `target`, which is enabled,
/// and returns true; `sprite` (when given) receives the sprite name. A failed request
/// prints "filenotfound" and the error and leaves the target as it was.
bool applyPicture(const engine::HttpRequest& request, engine::GameObject* target,
                  std::string* sprite = nullptr);
/// Forgets the sprite requestPicture + applyPicture made of a packaged picture, so a
/// screen that is left does not keep its full-screen pictures decoded (some 3.5 MiB each).
void releasePicture(const std::string& path);

}  // namespace sdkfiles
