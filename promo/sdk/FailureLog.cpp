/*
 * Writes a failure as two log calls at one level, text first and reason second, both passed on
 * unchanged.
 */
#include "promo/sdk/FailureLog.h"

#include "engine/core/Log.h"

namespace failure_log {

void error(const std::string& text, const std::string& reason) {
  engine::Log::error(text);
  engine::Log::error(reason);
}

void info(const std::string& text, const std::string& reason) {
  engine::Log::info(text);
  engine::Log::info(reason);
}

}  // namespace failure_log
