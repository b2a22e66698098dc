/*
 * Shows the deciphered privacy text on a list of UI texts. The text and the flag that its reading
 * has begun are static, so instances in later scenes fill their texts from the stored result
 * instead of reading the file again. In the scene with build index 0 nothing is read or filled
 * once consent is given or the flag is set.
 */
#include "promo/sdk/Privacy_PolicyUIText.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpRequest.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "promo/sdk/AdsConsentFirstController.h"
#include "promo/sdk/FailureLog.h"
#include "promo/sdk/SdkFiles.h"

std::string Privacy_PolicyUIText::result;
bool Privacy_PolicyUIText::check = false;

void Privacy_PolicyUIText::start() {
  if (engine::SceneManager::activeSceneBuildIndex() != 0) {
    if (check) {
      fill();
      return;
    }
  } else if (check || AdsConsentFirstController::consentGiven()) {
    return;
  }
  // Raised before the routine starts, so another instance starting while the read still waits does
  // not begin a second one.
  check = true;
  startRoutine(loadText());
}

engine::Routine Privacy_PolicyUIText::loadText() {
  filePath = sdkfiles::packagedPath("UserContent.txt");
  std::string text;
  if (engine::Application::isAndroid()) {
    auto request = engine::HttpRequest::start(filePath);
    co_await engine::waitFor(request);
    if (!request->response().ok) {
      engine::Log::info("filenotfound");
      co_return;
    }
    text = request->response().body;
  } else {
    std::string why;
    if (!sdkfiles::readFile(filePath, &text, &why)) {
      failure_log::info("filenotfound", why);
      co_return;
    }
  }
  result = sdkfiles::decipher(text);
  fill();
}

void Privacy_PolicyUIText::fill() {
  // Entries whose reference gives null are skipped, so the list may have gaps.
  for (const auto& ui : privacyUI)
    if (engine::Text* t = ui.get()) t->text = result;
}

void Privacy_PolicyUIText::PrivacyEnd() {
  engine::Log::info("PrivacyEnd");
}
void Privacy_PolicyUIText::OnPrivacyClick() {}

SKYWAY_COMPONENT(Privacy_PolicyUIText, engine::Component) {
  using C = Privacy_PolicyUIText;
  t.field("privacyUI", &C::privacyUI, "the texts that show the privacy text");
  t.field("filePath", &C::filePath, "path of the packaged privacy text");
  t.staticField("result", &C::result, "the deciphered privacy text (empty until read)");
  t.staticField("check", &C::check, "reading the text has been started in this run");
  t.operation("PrivacyEnd", &C::PrivacyEnd);
  t.operation("OnPrivacyClick", &C::OnPrivacyClick);
}
