#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/levels/model/LevelDescription.h"
#include "tools/levels/model/TrackLayout.h"

namespace levels {

/// The level object's data file as the gameplay scene includes it: the road's slabs, the
/// drivers' route and what stands on the track.
nlohmann::ordered_json levelDocument(int mode, const LevelDescription& level,
                                     const TrackLayout& track);

/// The file's text: compact JSON and a line feed.
std::string documentText(const nlohmann::ordered_json& document);

/// The object path of a level in the gameplay scene ("Levels/Ramps/Ramps01").
std::string levelPath(int mode, const std::string& name);

}  // namespace levels
