// WAV reading: the formats the game's clips come in, the loop a file names, and damaged or
// foreign files refused with a reason instead of read past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/sound/SoundClip.h"

using frontend::SoundClip;

namespace {

// Writes the low byte first whatever the host's byte order, so 22050 (0x5622) becomes 22 56 00 00.
void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}

// The size field holds the body's own length and leaves out the pad byte: "abc" records 3 but
// takes 12 bytes in all, four each for id and size, three of body and one of padding. The next
// chunk therefore starts at an even offset.
std::string chunk(const std::string& id, const std::string& body) {
  std::string out = id;
  put32(out, std::uint32_t(body.size()));
  out += body;
  if (body.size() & 1) out.push_back('\0');
  return out;
}

// Nothing is checked here, so the refusal cases can build headers the parser must reject. The byte
// rate and frame size are derived: stereo 16-bit at 44100 gives 176400 bytes a second and 4 bytes
// a frame.
std::string format(int format, int channels, int rate, int bits) {
  std::string b;
  put16(b, std::uint16_t(format));
  put16(b, std::uint16_t(channels));
  put32(b, std::uint32_t(rate));
  put32(b, std::uint32_t(rate * channels * bits / 8));
  put16(b, std::uint16_t(channels * bits / 8));
  put16(b, std::uint16_t(bits));
  return chunk("fmt ", b);
}

// The cast keeps the two's complement bits, so -1000 goes out as 0xFC18, low byte first.
std::string samples16(const std::vector<std::int16_t>& v) {
  std::string b;
  for (auto s : v) put16(b, std::uint16_t(s));
  return chunk("data", b);
}

// Nine 32-bit header fields, the eighth being the loop count, then one loop record of six fields
// with start and end third and fourth: 60 bytes of body.
std::string sampler(std::uint32_t start, std::uint32_t end) {
  std::string b;
  for (int i = 0; i < 7; ++i) put32(b, 0);
  put32(b, 1);  // one loop
  put32(b, 0);
  for (std::uint32_t v : {0u, 0u, start, end, 0u, 0u}) put32(b, v);
  return chunk("smpl", b);
}

// The RIFF size counts the "WAVE" tag and the chunks, but not the eight bytes before them.
std::string riff(const std::string& chunks) {
  std::string out = "RIFF";
  put32(out, std::uint32_t(4 + chunks.size()));
  return out + "WAVE" + chunks;
}

}  // namespace

TEST(SoundClip, ReadsMonoStereoAndEightBitSamples) {
  auto mono =
      SoundClip::parse(riff(format(1, 1, 22050, 16) + samples16({0, 1000, -1000, 32767})), nullptr);
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->sampleRate, 22050);
  EXPECT_EQ(mono->frameCount(), 4u);
  EXPECT_EQ(mono->samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767}));
  // Without a sampler chunk the whole clip is the loop.
  EXPECT_EQ(mono->loopStart, 0u);
  EXPECT_EQ(mono->loopEnd, 4u);

  auto stereo =
      SoundClip::parse(riff(format(1, 2, 44100, 16) + samples16({1, 2, 3, 4, 5, 6})), nullptr);
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->channels, 2);
  EXPECT_EQ(stereo->frameCount(), 3u);

  // 8-bit samples are unsigned around 128; a chunk of odd length is padded.
  auto eight = SoundClip::parse(
      riff(format(1, 1, 8000, 8) + chunk("data", std::string("\x80\xff\x00", 3))), nullptr);
  ASSERT_TRUE(eight);
  // Each byte has 128 taken off and is scaled by 256, so 0x80 is silence, 0xFF gives 32512 and
  // 0x00 gives -32768.
  EXPECT_EQ(eight->samples, (std::vector<std::int16_t>{0, 127 * 256, -128 * 256}));
}

TEST(SoundClip, TakesTheSamplerLoopOnlyWhenItFits) {
  std::string body = format(1, 1, 22050, 16) + samples16(std::vector<std::int16_t>(100, 7));
  // Chunks before the data and unknown chunks are stepped over.
  auto looped = SoundClip::parse(riff(chunk("LIST", "abc") + body + sampler(10, 89)), nullptr);
  ASSERT_TRUE(looped);
  EXPECT_EQ(looped->loopStart, 10u);
  EXPECT_EQ(looped->loopEnd, 90u);  // the sampler's end frame is part of the loop
  EXPECT_TRUE(looped->namedLoop);
  // A clip with no sampler chunk still has a whole-clip loop range, so namedLoop is what tells the
  // two apart.
  EXPECT_FALSE(SoundClip::parse(riff(body), nullptr)->namedLoop);

  // With 100 frames the last valid end is 99, so 10..100 is one frame too long, and 50..20 runs
  // backwards. Either way the clip still loads, with the whole clip as its loop.
  for (auto [start, end] : {std::pair{10u, 100u}, std::pair{50u, 20u}}) {
    auto clip = SoundClip::parse(riff(body + sampler(start, end)), nullptr);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->loopStart, 0u) << start << ".." << end;
    EXPECT_EQ(clip->loopEnd, 100u) << start << ".." << end;
  }
}

TEST(SoundClip, RefusesWhatItCannotPlayWithAReason) {
  const std::string data = samples16({1, 2, 3, 4});
  std::string truncated = riff(format(1, 1, 22050, 16) + data);
  // Five of the eight sample bytes remain, while the size field still says 8.
  truncated.resize(truncated.size() - 3);  // the data chunk now claims more than is there
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a WAV"},
      {"other RIFF", std::string("RIFF\x04\0\0\0AVI ", 12), "not a WAV"},
      {"no format", riff(data), "no format"},
      {"no data", riff(format(1, 1, 22050, 16)), "no data"},
      {"compressed", riff(format(2, 1, 22050, 16) + data), "compressed"},
      {"24-bit", riff(format(1, 1, 22050, 24) + data), "24-bit"},
      {"six channels", riff(format(1, 6, 22050, 16) + data), "6 channels"},
      {"rate zero", riff(format(1, 1, 0, 16) + data), "sample rate"},
      {"truncated", truncated, "past the end"},
      {"no samples", riff(format(1, 1, 22050, 16) + chunk("data", "")), "no samples"},
  };
  // The reason starts empty for each case, so a message left by an earlier one cannot satisfy the
  // search.
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(SoundClip::parse(c.bytes, &why)) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}
