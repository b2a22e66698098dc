/*
 * Samples a drive at fixed steps of its clock, answers where the car was at a given second, and
 * carries the result to and from a compact byte string. The recorder gathers poses frame by frame
 * and `finish` moves them into a trace, leaving that trace's mode, level and digest untouched.
 * `encode` and `decode` mirror each other field by field, so a change to one needs the same change
 * in the other and a new version number.
 */
#include "game/outcomes/GhostTrace.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'S', 'K', 'Y', 'G', 'H', 'O', 'S', 'T'};
constexpr size_t kDigestBytes = 64;
// magic, version, rate, mode, level, digest, finish time, pose count
constexpr size_t kHeaderBytes = sizeof kMagic + 2 + 2 + 4 + 4 + kDigestBytes + 4 + 4;
// position as three floats, rotation as four components in 16 bits each
constexpr size_t kPoseBytes = 3 * 4 + 4 * 2;
constexpr size_t kChecksumBytes = 4;
// Maps -1..1 onto -32767..32767, so a stored component is off by at most about 0.000015.
constexpr float kQuaternionScale = 32767;

/// FNV-1a: enough to tell a damaged file from a whole one; nobody signs a ghost.
std::uint32_t checksum(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

// Appends each number lowest byte first, so the file does not depend on the machine's own byte
// order.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void bytes(const void* data, size_t size) { out_.append(static_cast<const char*>(data), size); }
  void u16(std::uint16_t v) {
    for (int i = 0; i < 2; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xff);
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xff);
  }
  void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
  void f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
  }
  // The clamp keeps a component just past 1 from wrapping: 1.0001 would round to 32770, which 16
  // bits read back as -32766. A NaN comes out of the `fmin` as 1, so `lround` is given a finite
  // number.
  void quaternionPart(float v) {
    float clamped = std::fmax(-1.0f, std::fmin(1.0f, v));
    u16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(std::lround(clamped * kQuaternionScale))));
  }

 private:
  std::string& out_;
};

// Takes the numbers back in the order they were written. `byte` does not check for the end, so
// `decode` compares the size with the layout before it reads.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  std::string_view bytes(size_t size) {
    std::string_view part = in_.substr(at_, size);
    at_ += size;
    return part;
  }
  std::uint16_t u16() {
    std::uint16_t v = 0;
    for (int i = 0; i < 2; ++i) v |= static_cast<std::uint16_t>(byte() << (8 * i));
    return v;
  }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return v;
  }
  int i32() { return static_cast<int>(u32()); }
  float f32() {
    std::uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  float quaternionPart() { return static_cast<std::int16_t>(u16()) / kQuaternionScale; }

 private:
  unsigned char byte() { return static_cast<unsigned char>(in_[at_++]); }
  std::string_view in_;
  size_t at_ = 0;
};

bool isHexDigest(std::string_view text) {
  return text.size() == kDigestBytes &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

}  // namespace

// Finds the pair of poses around the moment and blends them: 0.07 s is place 1.4, so poses 1 and 2
// are mixed with t = 0.4.
std::optional<GhostPose> GhostTrace::poseAt(float seconds) const {
  if (poses.empty()) return std::nullopt;
  double place = static_cast<double>(seconds) * kSampleRate;
  // Written as a negation so that a NaN time also gives the first pose instead of reaching the
  // cast to an index.
  if (!(place > 0)) return poses.front();
  // Returning here for the last place guarantees that `index + 1` below exists.
  if (place >= static_cast<double>(poses.size() - 1)) return poses.back();
  size_t index = static_cast<size_t>(place);
  float t = static_cast<float>(place - static_cast<double>(index));
  const GhostPose& a = poses[index];
  const GhostPose& b = poses[index + 1];
  return GhostPose{engine::Vector3::lerp(a.position, b.position, t),
                   engine::Quaternion::slerp(a.rotation, b.rotation, t)};
}

std::string GhostTrace::encode() const {
  std::string out;
  out.reserve(kHeaderBytes + poses.size() * kPoseBytes + kChecksumBytes);
  Writer w(out);
  w.bytes(kMagic, sizeof kMagic);
  w.u16(kVersion);
  w.u16(kSampleRate);
  w.i32(mode);
  w.i32(level);
  std::string digest = levelDigest;
  // Holds the header at its fixed size whatever the digest's length. The padding is not hex, so a
  // trace with a short or empty digest encodes but is refused by `decode`.
  digest.resize(kDigestBytes, ' ');
  w.bytes(digest.data(), kDigestBytes);
  w.f32(finishSeconds);
  w.u32(static_cast<std::uint32_t>(poses.size()));
  for (const GhostPose& p : poses) {
    w.f32(p.position.x);
    w.f32(p.position.y);
    w.f32(p.position.z);
    w.quaternionPart(p.rotation.x);
    w.quaternionPart(p.rotation.y);
    w.quaternionPart(p.rotation.z);
    w.quaternionPart(p.rotation.w);
  }
  // The sum is taken before `u32` appends to `out`, so it does not cover its own four bytes.
  w.u32(checksum(out));
  return out;
}

std::optional<GhostTrace> GhostTrace::decode(std::string_view bytes, std::string* why) {
  auto refuse = [why](const char* reason) -> std::optional<GhostTrace> {
    fail(why, reason);
    return std::nullopt;
  };
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return refuse("not a ghost file");
  if (bytes.size() < kHeaderBytes + kChecksumBytes) return refuse("truncated header");
  Reader r(bytes);
  r.bytes(sizeof kMagic);
  if (r.u16() != kVersion) return refuse("another version of the ghost file");
  if (r.u16() != kSampleRate) return refuse("another pose rate");
  GhostTrace trace;
  trace.mode = r.i32();
  trace.level = r.i32();
  trace.levelDigest = std::string(r.bytes(kDigestBytes));
  trace.finishSeconds = r.f32();
  std::uint32_t count = r.u32();
  // Bounds the count before it sizes the vector, so a damaged number cannot ask for a huge
  // allocation.
  if (count == 0 || count > kMaxPoses) return refuse("pose count out of range");
  // Two poses, for example, need exactly 92 + 40 + 4 = 136 bytes.
  if (bytes.size() != kHeaderBytes + count * kPoseBytes + kChecksumBytes)
    return refuse("truncated or padded: its size does not match its pose count");
  std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
  // A second reader looks at the last four bytes, which leaves `r` standing at the first pose.
  if (Reader(bytes.substr(body.size())).u32() != checksum(body))
    return refuse("checksum mismatch: the file is damaged");
  if (!isHexDigest(trace.levelDigest)) return refuse("no level digest");
  // The clock ran to the finish, and a pose was taken at every step of the rate up to it.
  float last = static_cast<float>(count - 1) / kSampleRate;
  // 41 poses end at 2.0 s, so a finish from 1.999 to 2.1 s is accepted.
  if (!std::isfinite(trace.finishSeconds) || trace.finishSeconds < last - 1e-3f ||
      trace.finishSeconds > last + 2.0f / kSampleRate)
    return refuse("finish time does not match its poses");
  trace.poses.resize(count);
  for (GhostPose& p : trace.poses) {
    p.position = {r.f32(), r.f32(), r.f32()};
    // Braces evaluate their items left to right, which is what keeps the reads in x, y, z, w
    // order.
    engine::Quaternion q{r.quaternionPart(), r.quaternionPart(), r.quaternionPart(),
                         r.quaternionPart()};
    // Refusing short quaternions keeps the division below away from zero; dividing by the length
    // then removes the error of the 16-bit rounding.
    float length = std::sqrt(engine::Quaternion::dot(q, q));
    if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) ||
        !std::isfinite(p.position.z) || length < 0.5f)
      return refuse("a pose is not a place and a rotation");
    p.rotation = {q.x / length, q.y / length, q.z / length, q.w / length};
  }
  return trace;
}

void GhostRecorder::clear() {
  poses_.clear();
  last_.reset();
  lastClock_ = 0;
  overflowed_ = false;
}

void GhostRecorder::advance(float clock, float frameSeconds, const GhostPose& pose) {
  // With the last call at 10 s, the clock now at 15 and a frame of 0.02 s, blending starts at
  // 14.98; poses due before that repeat the old place.
  float frameStart = last_ ? std::fmax(lastClock_, clock - frameSeconds) : clock;
  for (;;) {
    // In float, as the clock counts: pose k is due when the clock reads k / rate or more.
    float due = static_cast<float>(poses_.size()) / GhostTrace::kSampleRate;
    if (due > clock) break;
    if (poses_.size() >= GhostTrace::kMaxPoses) {
      overflowed_ = true;
      break;
    }
    // On the first call there is no earlier pose, so every pose already due gets the current one.
    // Past this test `due` lies after `frameStart` and not after `clock`, so t is above 0 and at
    // most 1.
    if (!last_ || due <= frameStart || clock <= frameStart) {
      poses_.push_back(last_ ? *last_ : pose);
      continue;
    }
    float t = (due - frameStart) / (clock - frameStart);
    poses_.push_back({engine::Vector3::lerp(last_->position, pose.position, t),
                      engine::Quaternion::slerp(last_->rotation, pose.rotation, t)});
  }
  last_ = pose;
  lastClock_ = clock;
}

bool GhostRecorder::finish(float clock, GhostTrace& out) {
  // A refusal leaves the recorder as it is; `clear` must be called before it can take another
  // drive.
  if (overflowed_ || poses_.empty() || !(clock > 0)) return false;
  out.poses = std::move(poses_);
  out.finishSeconds = clock;
  clear();
  return true;
}
