#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace engine {

/// Which hand or foot an inverse-kinematics goal moves.
enum class AvatarGoal { LeftHand, RightHand, LeftFoot, RightFoot };

/// Animation state of a rigged object: named parameters, layer weights, playback speed,
/// hand goals and a head look-at target. Drawing poses the rig from this state.
class Animator : public Component {
  SKYWAY_COMPONENT_DECL(Animator)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Animator.cpp.
  std::string controller;
  float speed = 1;

  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float value);
  float getFloat(const std::string& name) const;
  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name) const;
  void setTrigger(const std::string& name);
  /// The parameter as the console prints it ("true", "0.5"), or nullopt when unknown.
  std::optional<std::string> describeParameter(const std::string& name) const;

  void setLayerWeight(int layer, float weight) { layerWeights_[layer] = weight; }
  float getLayerWeight(int layer) const;

  void setIKPosition(AvatarGoal goal, Vector3 p) { goals_[goal].position = p; }
  void setIKRotation(AvatarGoal goal, Quaternion q) { goals_[goal].rotation = q; }
  void setIKPositionWeight(AvatarGoal goal, float w) { goals_[goal].positionWeight = w; }
  void setIKRotationWeight(AvatarGoal goal, float w) { goals_[goal].rotationWeight = w; }
  Vector3 getIKPosition(AvatarGoal goal) const;
  void setLookAtPosition(Vector3 p) { lookAt_ = p; }
  void setLookAtWeight(float w) { lookAtWeight_ = w; }
  Vector3 lookAtPosition() const { return lookAt_; }
  float lookAtWeight() const { return lookAtWeight_; }

 private:
  enum class Kind { Bool, Float, Int, Trigger };
  struct Parameter {
    Kind kind = Kind::Float;
    float value = 0;
  };
  struct Goal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0, rotationWeight = 0;
  };
  std::map<std::string, Parameter> parameters_;
  std::map<int, float> layerWeights_;
  std::map<AvatarGoal, Goal> goals_;
  Vector3 lookAt_;
  float lookAtWeight_ = 0;
};

}  // namespace engine
