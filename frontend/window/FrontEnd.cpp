#include "frontend/window/FrontEnd.h"

namespace frontend {

struct FrontEnd::Impl {
  engine::World& world;
  FrontEndOptions options;
};

FrontEnd::FrontEnd(engine::World& world, const FrontEndOptions& options)
    : impl_(std::make_unique<Impl>(Impl{world, options})) {}
FrontEnd::~FrontEnd() = default;

std::unique_ptr<FrontEnd> FrontEnd::openWindow(engine::World&, const FrontEndOptions&,
                                               std::string* why) {
  if (why) *why = "no window front end in this build yet: run with --headless";
  return nullptr;
}

std::unique_ptr<FrontEnd> FrontEnd::openOffscreen(engine::World&, const FrontEndOptions&,
                                                  std::string* why) {
  if (why) *why = "no off-screen drawing in this build yet";
  return nullptr;
}

bool FrontEnd::screenshot(const std::filesystem::path&, std::string* why) {
  if (why) *why = "not available yet";
  return false;
}

bool FrontEnd::closeRequested() const {
  return false;
}

void FrontEnd::beginFrame(double) {}
void FrontEnd::present() {}

}  // namespace frontend
