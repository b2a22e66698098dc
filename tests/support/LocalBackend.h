#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchFolder.h"

extern char** environ;

namespace testing_support {

/// The test backend (tools/promo_backend.py) on a free port of 127.0.0.1, serving the
/// files of its own folder, for as long as the object lives.
class LocalBackend {
 public:
  /// With `tls`, HTTPS with a self-signed certificate (needs the openssl command).
  explicit LocalBackend(bool tls = false) : folder_("skyway-backend"), tls_(tls) {
    std::filesystem::create_directories(root());
    std::string script = std::string(SKYWAY_ASSETS) + "/../tools/promo_backend.py";
    std::string portFile = (folder_ / "port").string();
    std::vector<std::string> args = {
        "python3",     script,   "--root",        root().string(),
        "--port-file", portFile, "--request-log", requestLog().string()};
    if (tls) args.push_back("--tls");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0)
      throw std::runtime_error("cannot start the test backend");
    for (int i = 0; i < 500 && port_ == 0; ++i) {
      std::ifstream in(portFile);
      if (!(in >> port_)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (port_ == 0) throw std::runtime_error("the test backend did not start");
  }
  ~LocalBackend() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  LocalBackend(const LocalBackend&) = delete;
  LocalBackend& operator=(const LocalBackend&) = delete;

  /// Folder of the files served.
  std::filesystem::path root() const { return folder_ / "www"; }
  std::string url(const std::string& path) const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
  }
  /// Writes a file to be served at /name.
  void serve(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((root() / name).parent_path());
    std::ofstream(root() / name, std::ios::binary) << bytes;
  }
  /// The paths asked for so far, in order.
  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    std::ifstream in(requestLog());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::filesystem::path requestLog() const { return folder_ / "requests.log"; }
  ScratchFolder folder_;
  bool tls_ = false;
  pid_t pid_ = 0;
  int port_ = 0;
};

}  // namespace testing_support
