/*
 * Tests FixedText<N>, a fixed-width text that pads with blanks, cuts to N characters and holds any
 * byte value. A NUL-started empty form stays distinct from the all-blank one, though both strip to
 * "". StripFixedText trims trailing blanks before cutting at the first NUL.
 */
#include <gtest/gtest.h>

#include "base/fixed_text.h"

namespace krv {
namespace {

TEST(FixedText, PadsCutsAndKeepsEmptyFormsApart) {
  EXPECT_EQ(FixedText<7>("CH1").View(), std::string_view("CH1    ", 7));
  EXPECT_EQ(FixedText<3>("ABCDE").View(), "ABC");
  EXPECT_EQ(FixedText<4>().View(), "    ");
  const auto nulEmpty = FixedText<4>::NulEmpty();
  EXPECT_EQ(nulEmpty.View(), std::string_view("\0   ", 4));
  EXPECT_NE(nulEmpty, FixedText<4>());
  EXPECT_EQ(nulEmpty.Stripped(), "");
  EXPECT_EQ(FixedText<4>().Stripped(), "");
}

TEST(FixedText, EveryByteRoundTrips) {
  FixedText<256> t;
  for (int i = 0; i < 256; ++i)
    t.SetByte(static_cast<std::size_t>(i), static_cast<std::uint8_t>(i));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t.ByteAt(static_cast<std::size_t>(i)), i);
}

TEST(StripFixedText, TrimsBlanksThenCutsAtNul) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"       ", ""},
      {"KRV620 ", "KRV620"},
      {std::string("\0      ", 7), ""},
      {std::string("AB  \0  ", 7), "AB  "},
      {"  lead", "  lead"},
      {std::string("A\0B", 3), "A"},
      {"", ""},
  };
  // With "AB  \0  ", the blanks after the NUL go first, then the cut keeps the two blanks before
  // it. Leading blanks always stay.
  for (const auto& c : cases) EXPECT_EQ(StripFixedText(c.in), c.out) << "input of " << c.in.size();
}

}  // namespace
}  // namespace krv
