#pragma once

/// The motorbike's whole input as one value: what the keyboard and the touch controls
/// write into the hub on "gameScenario", and what the bike, the rider and the cameras read
/// from it. The names are the hub's own fields.
struct BikeInput {
  /// Throttle above 0, front brake below 0, coasting at exactly 0 (-1..1).
  float Vertical = 0;
  /// Steering, 0 straight ahead (-1..1).
  float Horizontal = 0;
  /// Rider's weight forward (positive) or backward (negative) (-1..1).
  float VerticalMassShift = 0;
  /// Rider's weight right (positive) or left (negative) (-1..1).
  float HorizontalMassShift = 0;
  /// Stability assist on; the controller copies it every physics step.
  bool ESPMode = false;
  /// Rear brake held.
  bool rearBrakeOn = false;
  /// Restart requested; acts in every physics step while it stays true.
  bool restartBike = false;
  /// With `restartBike`: restart at the fixed start position instead of where the bike is.
  bool fullRestartBike = false;
  /// Request to toggle reverse; the controller lowers it when it takes it.
  bool reverse = false;

  /// The parts of the value one write speaks for: a source writes only what it has news
  /// of (a touch drag moves one stick, a button press raises one request).
  enum Part : unsigned {
    kThrottleSteer = 1u << 0,  ///< `Vertical` and `Horizontal`
    kRiderWeight = 1u << 1,    ///< both mass shifts
    kAssist = 1u << 2,         ///< `ESPMode`
    kRearBrake = 1u << 3,      ///< the four button requests, one part each
    kRestart = 1u << 4,
    kFullRestart = 1u << 5,
    kReverse = 1u << 6,
    kButtonRequests = kRearBrake | kRestart | kFullRestart | kReverse,
    kAll = kThrottleSteer | kRiderWeight | kAssist | kButtonRequests,
  };
};
