/*
 * Turns a recorded drive into a compact file and back. encode() has body() lay out the frames,
 * inputs, checks and pauses as bytes, compresses them and puts a text header with the counts in
 * front. decode() reads that header first, uses the counts to bound and size its buffers, then
 * walks the decompressed bytes in the same order. Frames, inputs and pauses are stored as changes
 * from the value before, so both sides must keep the same running state, and a change to one needs
 * its match in the other.
 */
#include "game/replay/Replay.h"

#include <zlib.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace replay {

namespace {

// decode() compares this whole line, newline included, so a file that starts in another way is
// refused before its header is read.
constexpr std::string_view kMagic = "skyway replay 1\n";
// Far beyond any real fingerprint or version, so a wild header cannot ask for much memory.
constexpr std::size_t kMaxText = 128;

// Writes seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02. Values below 128 take one byte, the largest 64-bit ones ten.
void putVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

/// Reads the bytes of the decompressed data in order; any read past the end marks it bad.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= data_.size()) return bad();
      auto byte = static_cast<unsigned char>(data_[at_++]);
      v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return v;
    }
    return bad();
  }
  std::uint64_t fixed64() {
    // at_ never passes the size, so this subtraction cannot wrap.
    if (data_.size() - at_ < 8) return bad();
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(data_[at_++])) << (8 * i);
    return v;
  }
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == data_.size(); }

 private:
  // Moving to the end makes every later read fail too and return 0, so decode() can run its loops
  // through and ask ok() once afterwards. atEnd() is true after a failure as well, so it proves
  // nothing alone.
  std::uint64_t bad() {
    ok_ = false;
    at_ = data_.size();
    return 0;
  }
  std::string_view data_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// Frame lengths as a clock's nanoseconds make them: `ns` when the length is exactly
// static_cast<double>(ns) / 1e9, as std::chrono turns nanoseconds into seconds.
bool wholeNanoseconds(double f, long long& ns) {
  // Written as a negation so that NaN is refused too. The upper bound keeps f * 1e9 within what
  // llround can return.
  if (!(f >= 0 && f < 1e6)) return false;
  ns = std::llround(f * 1e9);
  // Bits are compared, not values: -0.0 equals 0.0 but would come back without its sign, so it
  // takes the raw path.
  return std::bit_cast<std::uint64_t>(static_cast<double>(ns) / 1e9) ==
         std::bit_cast<std::uint64_t>(f);
}

std::string body(const Replay& r) {
  std::string out;
  out.reserve(r.frames.size() + r.inputs.size() * 4 + r.checks.size() * 8 + 16);
  std::uint64_t lastBits = 0;
  long long lastNs = 0;
  for (double f : r.frames) {
    // A window's frame is a whole number of nanoseconds from its clock: the change from the
    // frame before, a few bytes of jitter, brings it back exactly. Any other length goes
    // as its bits against the last such one's (a steady rate repeats itself for zlib).
    if (long long ns = 0; wholeNanoseconds(f, ns)) {
      const long long delta = ns - lastNs;
      // Zigzag puts the sign in the lowest bit so small changes either way stay short, and one
      // more shift leaves bit 0 clear as the marker. A change of +33 ns gives 132, -1 gives 2,
      // none gives 0. Lengths stay below 1e6 s, about 1e15 ns, so the two shifts lose no bits.
      putVarint(out, (static_cast<std::uint64_t>(delta) << 2) ^
                         static_cast<std::uint64_t>(delta >> 63) << 1);
      lastNs = ns;
    } else {
      const auto bits = std::bit_cast<std::uint64_t>(f);
      // 1 is the only odd word written here, so it cannot be mistaken for a nanosecond change.
      // lastNs is left alone: the next whole-nanosecond frame is measured from the last such one,
      // and decode() does the same.
      putVarint(out, 1);
      putVarint(out, bits ^ lastBits);
      lastBits = bits;
    }
  }
  std::uint32_t last[4] = {0, 0, 0, 0};
  for (const engine::vehicles::CarInput& in : r.inputs) {
    const float parts[4] = {in.throttle, in.brake, in.steer, in.handbrake};
    for (int i = 0; i < 4; ++i) {
      // Each of the four inputs has its own running value. Throttle going from 0 to 1 costs five
      // bytes (0x3f800000), and each step it then holds costs one.
      auto bits = std::bit_cast<std::uint32_t>(parts[i]);
      putVarint(out, bits ^ last[i]);
      last[i] = bits;
    }
  }
  for (std::uint64_t c : r.checks)
    for (int i = 0; i < 8; ++i) out += static_cast<char>((c >> (8 * i)) & 0xff);
  putVarint(out, r.heldToggles.size());
  long long lastToggle = 0;
  for (long long frame : r.heldToggles) {
    // Toggles at frames 120 and 300 are written as 2, 120, 180: the count, then the gaps, the
    // first one measured from frame 0.
    putVarint(out, static_cast<std::uint64_t>(frame - lastToggle));
    lastToggle = frame;
  }
  return out;
}

bool fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// Seventeen significant digits bring a double back exactly through strtod.
std::string formatSeconds(double s) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", s);
  return text;
}

/// The header's "key value" lines, read strictly in the order written.
class Header {
 public:
  explicit Header(std::string_view text) : text_(text) {}
  // Moves on only when the line matches, so a failed call leaves the position where it was. The
  // value may be empty; number() and readSeconds() refuse that themselves.
  bool line(std::string_view key, std::string& value) {
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) return false;
    std::string_view line = text_.substr(at_, end - at_);
    // The space test keeps a key from matching a longer one: asking for "mode" refuses "model 3".
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ')
      return false;
    line.remove_prefix(key.size() + 1);
    if (line.size() > kMaxText) return false;
    value.assign(line);
    at_ = end + 1;
    return true;
  }
  template <typename T>
  bool number(std::string_view key, T& value, T lo, T hi) {
    std::string text;
    if (!line(key, text)) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "12x" stops short of the end, and a value too big for T
    // sets ec.
    return ec == std::errc() && ptr == end && value >= lo && value <= hi;
  }
  std::size_t offset() const { return at_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

/// A finite number of at least 0 written in full.
bool readSeconds(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(out) && out >= 0;
}

bool hexText(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

const char* gameVersion() {
  return SKYWAY_VERSION;
}

// These words are also the file's spelling. decode() compares against the same ones, so changing a
// word here alone makes new files unreadable.
const char* endingName(Ending ending) {
  switch (ending) {
    case Ending::Finished:
      return "finished";
    case Ending::Failed:
      return "failed";
    case Ending::Running:
      break;
  }
  return "running";
}

// Gives an empty string when zlib fails. The header lines must stay in the order decode() asks for
// them.
std::string encode(const Replay& r) {
  std::string data = body(r);
  // The bound is the worst case, so the buffer cannot be too small; compress2 then replaces it
  // with the size really used.
  uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return "";
  packed.resize(packedSize);
  std::string out(kMagic);
  auto add = [&](const char* key, const std::string& value) {
    out += key;
    out += ' ';
    out += value;
    out += '\n';
  };
  add("version", r.version);
  add("mode", std::to_string(r.mode));
  add("level", std::to_string(r.level));
  add("digest", r.digest);
  add("model", std::to_string(r.model));
  add("seed", std::to_string(r.seed));
  add("autopilot", r.autopilot ? "1" : "0");
  add("time_scale", formatSeconds(r.timeScale));
  add("fixed_budget", formatSeconds(r.fixedBudget));
  add("load_model", std::to_string(r.loadModel));
  add("shown_frame", std::to_string(r.shownFrame));
  add("select_frame", std::to_string(r.selectFrame));
  add("select_step", std::to_string(r.selectStep));
  add("ending", endingName(r.ending));
  add("end_step", std::to_string(r.endStep));
  add("seconds", formatSeconds(r.seconds));
  add("place", std::to_string(r.place));
  add("frames", std::to_string(r.frames.size()));
  add("steps", std::to_string(r.inputs.size()));
  add("checks", std::to_string(r.checks.size()));
  add("data", std::to_string(data.size()));
  return out + packed;
}

// Everything is read into a local replay and moved to `out` as the last step, so a refused file
// leaves `out` as it was.
bool decode(std::string_view bytes, Replay& out, std::string* why) {
  if (bytes.substr(0, kMagic.size()) != kMagic) return fail(why, "not a replay file");
  Header h(bytes.substr(kMagic.size()));
  Replay r;
  std::string ending, seconds, autopilot, timeScale, budget;
  std::size_t frames = 0, steps = 0, checks = 0, dataSize = 0;
  constexpr long long kMaxEnd = static_cast<long long>(Replay::kMaxSteps);
  // The order matters beyond the file's layout: the limit on "data" uses steps and checks, which
  // must be read by then. A step's four inputs take at most 4 x 5 bytes and a check takes 8. This
  // limit caps the buffer allocated before decompressing.
  bool ok =
      h.line("version", r.version) && h.number("mode", r.mode, 0, 99) &&
      h.number("level", r.level, 0, 999) && h.line("digest", r.digest) &&
      h.number("model", r.model, 0, 999) &&
      h.number<std::uint64_t>("seed", r.seed, 0, UINT64_MAX) && h.line("autopilot", autopilot) &&
      h.line("time_scale", timeScale) && h.line("fixed_budget", budget) &&
      h.number("load_model", r.loadModel, 0, 999) &&
      h.number("shown_frame", r.shownFrame, 0LL, static_cast<long long>(Replay::kMaxFrames)) &&
      h.number("select_frame", r.selectFrame, 0LL, static_cast<long long>(Replay::kMaxFrames)) &&
      h.number("select_step", r.selectStep, 0LL, kMaxEnd) && h.line("ending", ending) &&
      h.number("end_step", r.endStep, 0LL, kMaxEnd) && h.line("seconds", seconds) &&
      h.number("place", r.place, 0, 999) &&
      h.number<std::size_t>("frames", frames, 0, Replay::kMaxFrames) &&
      h.number<std::size_t>("steps", steps, 0, Replay::kMaxSteps) &&
      h.number<std::size_t>("checks", checks, 0, Replay::kMaxSteps) &&
      h.number<std::size_t>("data", dataSize, 0, 20 * Replay::kMaxFrames + 20 * steps + 8 * checks);
  if (!ok) return fail(why, "the replay's header is damaged");
  if (!hexText(r.digest)) return fail(why, "the replay's level digest is not hexadecimal");
  if (autopilot != "0" && autopilot != "1") return fail(why, "the replay's header is damaged");
  r.autopilot = autopilot == "1";
  if (ending == "finished")
    r.ending = Ending::Finished;
  else if (ending == "failed")
    r.ending = Ending::Failed;
  else if (ending == "running")
    r.ending = Ending::Running;
  else
    return fail(why, "the replay's ending '" + ending + "' is unknown");
  if (!readSeconds(seconds, r.seconds))
    return fail(why, "the replay's time is not a number of seconds");
  double scale = 0;
  if (!readSeconds(timeScale, scale) || scale > 100 || !readSeconds(budget, r.fixedBudget) ||
      r.fixedBudget > 1)
    return fail(why, "the replay's clock is damaged");
  r.timeScale = static_cast<float>(scale);
  // Whole division, as a check follows only a full group of steps: 120 steps have 2 checks.
  if (checks != steps / Replay::kCheckEvery)
    return fail(why, "the replay's pose checks do not match its steps");
  if (r.endStep > static_cast<long long>(steps) || r.selectStep > r.endStep ||
      r.selectFrame > static_cast<long long>(frames) || r.shownFrame > r.selectFrame)
    return fail(why, "the replay's drive does not fit in its recorded steps");

  std::string_view packed = bytes.substr(kMagic.size() + h.offset());
  std::string data(dataSize, '\0');
  uLongf size = static_cast<uLongf>(dataSize);
  uLong consumed = static_cast<uLong>(packed.size());
  // Every byte of the file belongs to the drive: anything after the compressed data is damage.
  if (uncompress2(reinterpret_cast<Bytef*>(data.data()), &size,
                  reinterpret_cast<const Bytef*>(packed.data()), &consumed) != Z_OK ||
      size != dataSize || consumed != packed.size())
    return fail(why, "the replay's recorded drive is damaged (it does not decompress)");

  Reader in(data);
  r.frames.resize(frames);
  std::uint64_t lastBits = 0;
  long long lastNs = 0;
  for (double& f : r.frames) {
    // Past the end of the data this gives 0, which reads as an unchanged length; the test after
    // the last section then refuses the file.
    const std::uint64_t word = in.varint();
    if (word == 1) {
      lastBits ^= in.varint();
      f = std::bit_cast<double>(lastBits);
    } else if (word & 1) {
      return fail(why, "the replay's frames are damaged");
    } else {
      // The change in nanoseconds, zigzag coded above the marker bit.
      const std::uint64_t zig = word >> 1;
      // Undoes the zigzag: word 132 gives zig 66 and +33, word 2 gives zig 1 and -1.
      const auto delta = static_cast<long long>((zig >> 1) ^ (~(zig & 1) + 1));
      // Wrapping, never overflowing: a damaged delta gives a length the check below refuses.
      lastNs = static_cast<long long>(static_cast<std::uint64_t>(lastNs) +
                                      static_cast<std::uint64_t>(delta));
      f = static_cast<double>(lastNs) / 1e9;
    }
    if (!std::isfinite(f) || f < 0) return fail(why, "the replay holds a frame of no length");
  }
  r.inputs.resize(steps);
  std::uint32_t last[4] = {0, 0, 0, 0};
  for (engine::vehicles::CarInput& input : r.inputs) {
    float parts[4];
    for (int i = 0; i < 4; ++i) {
      std::uint64_t delta = in.varint();
      // Two 32-bit patterns XORed never need more than 32 bits, so a larger value was not written
      // by body().
      if (delta > UINT32_MAX) return fail(why, "the replay's inputs are damaged");
      last[i] ^= static_cast<std::uint32_t>(delta);
      parts[i] = std::bit_cast<float>(last[i]);
    }
    input = {parts[0], parts[1], parts[2], parts[3]};
  }
  r.checks.resize(checks);
  for (std::uint64_t& c : r.checks) c = in.fixed64();
  const std::uint64_t toggles = in.varint();
  if (toggles > frames) return fail(why, "the replay's pauses are damaged");
  long long lastToggle = 0;
  for (std::uint64_t i = 0; i < toggles; ++i) {
    const std::uint64_t gap = in.varint();
    // In order, each after the one before (the first may be the first frame), all within
    // the recorded frames.
    if ((i > 0 && gap == 0) || gap >= frames - static_cast<std::uint64_t>(lastToggle))
      return fail(why, "the replay's pauses are damaged");
    // lastToggle stays below the frame count, so the unsigned subtraction above cannot wrap on the
    // next round. With 400 frames and lastToggle at 300, a gap of 99 passes and 100 is refused.
    lastToggle += static_cast<long long>(gap);
    r.heldToggles.push_back(lastToggle);
  }
  // ok() catches data that ran short, atEnd() catches bytes left over.
  if (!in.ok() || !in.atEnd()) return fail(why, "the replay's recorded drive is damaged");
  out = std::move(r);
  return true;
}

}  // namespace replay
