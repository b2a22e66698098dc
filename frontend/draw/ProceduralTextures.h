#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

/// A square RGBA picture made in code.
struct Picture {
  int size = 0;
  std::vector<std::uint8_t> rgba;
};

/// The textures the game draws with when no picture file is packaged: "road" (asphalt
/// with edge and centre lines), "checker", "finish" (white below, checks above), "stripes"
/// (hazard), "carbon", "metal", "concrete", "crate", "white", and for billboards "soft" (a round
/// glow) and "fx/nitro".
namespace procedural {

/// False for a name we do not make.
bool make(const std::string& name, Picture& out);

}  // namespace procedural
}  // namespace frontend
