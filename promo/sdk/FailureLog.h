#pragma once

#include <string>

/// Log lines for the failures of the ad, consent and messaging code. Each failure has a
/// fixed text that support and the log searches look for, so it is written alone, exactly;
/// what went wrong follows on the next line, at the same level.
namespace failure_log {

/// An error line `text`, then an error line with `reason`.
void error(const std::string& text, const std::string& reason);
/// An info line `text`, then an info line with `reason`.
void info(const std::string& text, const std::string& reason);

}  // namespace failure_log
