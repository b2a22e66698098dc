#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Vector3.h"

namespace testing_support {

/// Each coordinate of `got` within `tolerance` of `want`; `what` names the case on failure.
inline void expectNear(engine::Vector3 got, engine::Vector3 want, float tolerance,
                       const std::string& what = {}) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace testing_support
