// What the ad SDK costs a frame. The HTTP client is polled every frame, so an idle poll must
// stay far below a microsecond and a poll with a transfer in flight well below 50 µs; a
// configuration (decipher with 1000 PBKDF2 rounds, then the XML parse) arrives once or
// twice a run and must take well under one 16 ms frame.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/services/Application.h"
#include "promo/sdk/StringCipher.h"
#include "promo/sdk/ZandrelAds.h"
#include "promo/sdk/Zandrellocal.h"

namespace {

void BM_HttpPollIdle(benchmark::State& state) {
  engine::HttpClient client;
  for (auto _ : state) client.poll();
}
BENCHMARK(BM_HttpPollIdle);

// One request to a local socket that accepts connections and never answers.
void BM_HttpPollOneTransferInFlight(benchmark::State& state) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener, 4);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  engine::HttpClient client;
  engine::HttpLimits limits;
  limits.totalTimeoutMs = 600000;
  client.setLimits(limits);
  client.get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/config.xml",
             [](const engine::HttpResponse&) {});
  for (auto _ : state) client.poll();
  client.cancelAll();
  close(listener);
}
BENCHMARK(BM_HttpPollOneTransferInFlight);

void BM_ConfigurationDecipherAndParse(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  engine::Application::setSettings({{"platform", "Android"}});
  std::string xml =
      "<Ads><IDs NativePopupCount=\"20\" DN=\"Maker\" UR=\"http://g\" AUR=\"http://a\"";
  for (int i = 1; i <= 20; ++i)
    xml += " Package" + std::to_string(i) + "=\"http://h/icons/com.maker.app" + std::to_string(i) +
           ".png\"";
  xml += "/></Ads>";
  const std::string passphrase = "Bench0Pass1Word2";
  std::string sealed = PelloryAdSdk::StringCipher::Encrypt(xml, passphrase);
  for (auto _ : state) {
    Zandrellocal::xmltype = 1;
    PelloryAdSdk::ZandrelAds::dataObj = PelloryAdSdk::StringCipher::Decrypt(sealed, passphrase);
    PelloryAdSdk::ZandrelAds::ParseJson();
    benchmark::DoNotOptimize(PelloryAdSdk::ZandrelAds::arlist.size());
    engine::Log::takeRecent();
  }
}
BENCHMARK(BM_ConfigurationDecipherAndParse)->Unit(benchmark::kMicrosecond);

}  // namespace
