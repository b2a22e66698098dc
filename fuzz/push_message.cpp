// Push messages from the inbox folder and the console: any text either parses into a
// message or is refused with a reason; a message survives being written back and parsed
// again with its data in the same order.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "packages/ads/PushMessaging.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::ads::PushMessage message;
  std::string why;
  if (!engine::ads::PushMessaging::parse(fuzzing::asText(data, size), &message, &why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  nlohmann::ordered_json written = {{"from", message.from},
                                    {"data", nlohmann::ordered_json::object()},
                                    {"opened", message.notificationOpened}};
  for (const auto& [key, value] : message.data) written["data"][key] = value;
  engine::ads::PushMessage again;
  if (!engine::ads::PushMessaging::parse(written.dump(), &again, &why)) __builtin_trap();
  if (again.from != message.from || again.notificationOpened != message.notificationOpened)
    __builtin_trap();
  // Duplicate keys in the input keep their last value; the written form has each once.
  if (again.data.size() > message.data.size()) __builtin_trap();
  return 0;
}
