// The UTF-8 primitives: segmentation of valid and invalid input, and the
// encoder.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A byte that starts no valid sequence: one character, U+FFFD, not valid.
constexpr char32_t kStray = 0xFFFFFFFF;

size_t EncodedSize(char32_t c) {
  return c == kStray ? 1 : c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

struct SegmentCase {
  std::string text;
  std::vector<char32_t> chars;
};

const SegmentCase kSegmentCases[] = {
    {"", {}},
    {"abc", {'a', 'b', 'c'}},
    {std::string("a\0b", 3), {'a', 0, 'b'}},
    {"\x7F\xC2\x80\xDF\xBF", {0x7F, 0x80, 0x7FF}},
    {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", {0x800, 0xD7FF, 0xE000, 0xFFFF}},
    {"\xEF\xBF\xBD", {0xFFFD}},  // a real replacement character is valid
    {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
    {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", {'c', 'a', 'f', 0xE9, ' ', 0x20AC, ' ', 0x1F600}},
    // Sequences cut short by the end of the text or by another byte.
    {"a\xC3", {'a', kStray}},
    {"\xE2\x82", {kStray, kStray}},
    {"\xF0\x9F\x98", {kStray, kStray, kStray}},
    {"\xE2\x82"
     "a",
     {kStray, kStray, 'a'}},
    {"\xC3\xC3\xA9", {kStray, 0xE9}},
    {"\xF0\x9F\x98\xC3\xA9", {kStray, kStray, kStray, 0xE9}},
    // Stray continuation bytes and bytes that never start a sequence.
    {"\x80"
     "a\xBF",
     {kStray, 'a', kStray}},
    {"\xC3\xA9\xA9", {0xE9, kStray}},
    {"\xFF\xFE\xF5\x80\x80\x80", {kStray, kStray, kStray, kStray, kStray, kStray}},
    // Overlong forms, encoded surrogates, values above U+10FFFF.
    {"\xC0\xAF\xC1\xBF", {kStray, kStray, kStray, kStray}},
    {"\xE0\x80\xAF", {kStray, kStray, kStray}},
    {"\xF0\x80\x80\xAF", {kStray, kStray, kStray, kStray}},
    {"\xED\xA0\x80\xED\xBF\xBF", {kStray, kStray, kStray, kStray, kStray, kStray}},
    {"\xF4\x90\x80\x80", {kStray, kStray, kStray, kStray}},
};

TEST(Utf8, SegmentsValidAndInvalidInput) {
  for (const SegmentCase& c : kSegmentCases) {
    // An exact-size heap copy, so a read past the end trips the address sanitizer.
    std::unique_ptr<char[]> buffer(new char[c.text.size()]);
    std::copy(c.text.begin(), c.text.end(), buffer.get());
    const std::string_view text(buffer.get(), c.text.size());
    SCOPED_TRACE(testing::PrintToString(c.text));

    std::vector<size_t> starts;
    size_t pos = 0;
    for (char32_t expected : c.chars) {
      starts.push_back(pos);
      const utf8::Decoded d = utf8::Decode(text, pos);
      EXPECT_EQ(d.code, expected == kStray ? utf8::kReplacementChar : expected) << "at " << pos;
      EXPECT_EQ(d.size, EncodedSize(expected)) << "at " << pos;
      EXPECT_EQ(d.valid, expected != kStray) << "at " << pos;
      EXPECT_EQ(utf8::CharView(text, pos), text.substr(pos, d.size));
      pos += EncodedSize(expected);
    }
    ASSERT_EQ(pos, text.size());
    EXPECT_EQ(utf8::Decode(text, pos).size, 0u);
    EXPECT_EQ(utf8::CharView(text, pos), "");

    EXPECT_EQ(utf8::Length(text), c.chars.size());
    for (size_t k = 0; k <= c.chars.size() + 1; ++k) {
      const size_t expected = k < starts.size() ? starts[k] : text.size();
      EXPECT_EQ(utf8::Offset(text, k), expected) << k << " characters";
      EXPECT_EQ(utf8::Prefix(text, k), text.substr(0, expected)) << k << " characters";
    }
    EXPECT_EQ(utf8::LastCharPos(text), starts.empty() ? 0 : starts.back());
    // The longest prefix within a byte budget ends on the last boundary that fits.
    starts.push_back(text.size());
    for (size_t budget = 0; budget <= text.size() + 1; ++budget) {
      size_t expected = 0;
      for (size_t s : starts)
        if (s <= budget) expected = s;
      EXPECT_EQ(utf8::FitBytes(text, budget), expected) << budget << " bytes";
    }
  }
}

TEST(Utf8, EncodesAndRefusesToEncodeInvalidCodePoints) {
  const struct {
    char32_t code;
    std::string bytes;
  } cases[] = {
      {0, std::string(1, '\0')},
      {'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      // Surrogates and values beyond Unicode become U+FFFD.
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
      {0xFFFFFFFF, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(utf8::Encode(c.code), c.bytes) << std::hex << static_cast<uint32_t>(c.code);

  std::string out = "x";
  utf8::Append(out, 0xE9);
  EXPECT_EQ(out, "x\xC3\xA9");
}

TEST(Utf8, EveryScalarValueRoundTrips) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c == 0xD800) c = 0xE000;
    const std::string bytes = utf8::Encode(c);
    const utf8::Decoded d = utf8::Decode(bytes, 0);
    if (d.code != c || !d.valid || d.size != bytes.size() || utf8::Length(bytes) != 1) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c);
      return;
    }
  }
}

}  // namespace
