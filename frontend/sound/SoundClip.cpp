/*
 * Decodes WAV bytes into 16-bit samples plus a loop range. load reads a file and hands it to
 * parse, which walks the chunks, noting the format, the sample bytes and an optional loop, and
 * converts only after the walk, so the chunks may come in varying order. Failures pass through
 * fail, which gives the reason and an empty result.
 */
#include "frontend/sound/SoundClip.h"

#include <fstream>
#include <iterator>

namespace frontend {

namespace {

// WAV numbers are little-endian: bytes 16, 1, 0, 0 read as 272. The step through uint8_t stops
// bytes above 127 from sign-extending over the others. The caller must make sure four bytes exist
// at this position.
std::uint32_t read32(std::string_view b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::uint16_t read16(std::string_view b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

std::optional<SoundClip> fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return std::nullopt;
}

}  // namespace

std::optional<SoundClip> SoundClip::parse(std::string_view bytes, std::string* why) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return fail(why, "not a WAV file");
  if (bytes.size() > kMaxFileBytes) return fail(why, "WAV file too large");

  SoundClip clip;
  int bits = 0;
  bool haveFormat = false, haveData = false;
  std::string_view data;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> loop;
  // Chunks follow one another, each padded to an even length; a damaged size must never
  // read past the end.
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string_view id = bytes.substr(at, 4);
    std::size_t size = read32(bytes, at + 4);
    std::size_t body = at + 8;
    // Written as a subtraction because body is already known to be within the file; adding a huge
    // size to it could wrap where size_t is 32 bits.
    if (size > bytes.size() - body) return fail(why, "WAV chunk runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return fail(why, "WAV format chunk too short");
      unsigned format = read16(bytes, body);
      clip.channels = read16(bytes, body + 2);
      clip.sampleRate = int(read32(bytes, body + 4));
      bits = read16(bytes, body + 14);
      // 0xFFFE (extensible) with plain PCM inside is common from sound editors.
      if (format == 0xFFFE && size >= 40) format = read16(bytes, body + 24);
      // Tested after the extensible format has been replaced by its inner one. The checks that
      // follow also leave a frame of 1, 2 or 4 bytes, so the division further down cannot be by
      // zero.
      if (format != 1) return fail(why, "WAV is compressed (only plain PCM is read)");
      if (clip.channels != 1 && clip.channels != 2)
        return fail(why, "WAV has " + std::to_string(clip.channels) + " channels (1 or 2 read)");
      if (bits != 8 && bits != 16)
        return fail(why, "WAV has " + std::to_string(bits) + "-bit samples (8 or 16 read)");
      if (clip.sampleRate < 1000 || clip.sampleRate > 192000)
        return fail(why, "WAV sample rate " + std::to_string(clip.sampleRate) + " out of range");
      haveFormat = true;
    } else if (id == "data") {
      data = bytes.substr(body, size);
      haveData = true;
    } else if (id == "smpl" && size >= 36 + 24 && read32(bytes, body + 28) >= 1) {
      // The loop records follow a 36-byte header, and only the first is used; its start and end
      // lie 8 and 12 bytes in.
      loop = std::make_pair(read32(bytes, body + 36 + 8), read32(bytes, body + 36 + 12));
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next begins 6 bytes on.
    at = body + size + (size & 1);
  }
  if (!haveFormat) return fail(why, "WAV has no format chunk");
  if (!haveData) return fail(why, "WAV has no data chunk");

  const std::size_t frameBytes = std::size_t(bits / 8) * std::size_t(clip.channels);
  // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo make 2 frames.
  const std::size_t frames = data.size() / frameBytes;
  if (frames == 0) return fail(why, "WAV holds no samples");
  clip.samples.resize(frames * std::size_t(clip.channels));
  // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
  // becomes 32512.
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    clip.samples[i] = bits == 16 ? std::int16_t(read16(data, i * 2))
                                 : std::int16_t((int(std::uint8_t(data[i])) - 128) * 256);
  }
  clip.loopStart = 0;
  clip.loopEnd = frames;
  // The sampler chunk names its last looped frame, included; a loop that does not fit the
  // clip is ignored rather than trusted.
  if (loop && loop->first <= loop->second && loop->second < frames) {
    clip.loopStart = loop->first;
    // One is added because loopEnd is exclusive: a loop over frames 0 to 99 is stored as 0 and
    // 100.
    clip.loopEnd = std::size_t(loop->second) + 1;
    clip.namedLoop = true;
  }
  return clip;
}

// The size is checked before reading, so an oversized file is not pulled into memory. Parse
// reasons gain the file name here, since parse sees only bytes.
std::optional<SoundClip> SoundClip::load(const std::filesystem::path& file, std::string* why) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) return fail(why, "cannot read " + file.string() + ": " + ec.message());
  if (size > kMaxFileBytes) return fail(why, file.string() + ": WAV file too large");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(why, "cannot open " + file.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string reason;
  auto clip = parse(bytes, &reason);
  if (!clip) return fail(why, file.string() + ": " + reason);
  return clip;
}

}  // namespace frontend
