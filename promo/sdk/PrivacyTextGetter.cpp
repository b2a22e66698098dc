/*
 * Reads the packaged privacy text, deciphers it into a static that outlives the component, then
 * shows the packaged splash picture on a UI image. onloadprivacycontent() starts this as one
 * routine, so a text that cannot be read ends it before the picture is requested. onDestroy() lets
 * the picture go but leaves the text.
 */
#include "promo/sdk/PrivacyTextGetter.h"

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/services/Application.h"
#include "promo/sdk/SdkFiles.h"

std::string PrivacyTextGetter::privacy_Content;

void PrivacyTextGetter::onloadprivacycontent() {
  startRoutine(loadContent());
}

engine::Routine PrivacyTextGetter::loadContent() {
  filePath = sdkfiles::packagedPath("UserContent.txt");
  imagePath = sdkfiles::packagedPath("UserSplash.jpg");
  std::string text;
  bool read = false;
  // Only Android reads the text through a web request and has to wait for it; elsewhere it is read
  // from disk at once.
  if (engine::Application::isAndroid()) {
    auto request = engine::HttpRequest::start(filePath);
    co_await engine::waitFor(request);
    read = request->response().ok;
    if (read) text = request->response().body;
  } else {
    std::string why;
    read = sdkfiles::readFile(filePath, &text, &why);
  }
  if (!read) {
    engine::Log::info("filenotfound");
    co_return;
  }
  privacy_Content = sdkfiles::decipher(text);
  auto picture = sdkfiles::requestPicture(imagePath);
  co_await engine::waitFor(picture);
  sdkfiles::applyPicture(*picture, G_loadingsplash.get(), &tempaddsprite);
}

void PrivacyTextGetter::onDestroy() {
  // releasePicture() ignores an empty path, which is what imagePath holds if loading never began
  // and the scene set none.
  sdkfiles::releasePicture(imagePath);
}

SKYWAY_COMPONENT(PrivacyTextGetter, engine::Component) {
  using C = PrivacyTextGetter;
  t.staticField("privacy_Content", &C::privacy_Content,
                "the deciphered privacy text (empty until read)");
  t.field("filePath", &C::filePath, "path of the packaged privacy text");
  t.field("imagePath", &C::imagePath, "path of the packaged splash picture");
  t.field("G_loadingsplash", &C::G_loadingsplash, "object whose UI image shows the splash");
  t.field("tempaddsprite", &C::tempaddsprite, "sprite made from the splash picture");
  t.operation("onloadprivacycontent", &C::onloadprivacycontent);
}
