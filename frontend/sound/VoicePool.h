#pragma once

#include <vector>

namespace frontend {

/// OpenAL sources, made as needed up to a limit and reused: a scene that starts and stops
/// sounds all the time, or a run through many scenes, ends up with no more of them than
/// it ever played at once. Needs a current context.
class VoicePool {
 public:
  explicit VoicePool(int capacity) : capacity_(capacity) {}
  ~VoicePool();
  VoicePool(const VoicePool&) = delete;
  VoicePool& operator=(const VoicePool&) = delete;

  /// A silent source with default settings, or 0 when all are busy (the sound is skipped).
  unsigned acquire();
  /// Stops the source and takes it back.
  void release(unsigned voice);

  int inUse() const { return static_cast<int>(made_.size() - free_.size()); }
  int made() const { return static_cast<int>(made_.size()); }

 private:
  int capacity_;
  std::vector<unsigned> made_;
  std::vector<unsigned> free_;
};

}  // namespace frontend
