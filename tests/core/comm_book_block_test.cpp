/*
 * Tests the encoder and decoder between the communication book and the radio image, and
 * SortCommBook, which orders entries by a call-ID key. Call IDs sit at 0x1980 in 5-byte slots and
 * names at 0x1C00 in 8-byte slots. SetCommDataByDTMFCommuBook sorts the live book, renumbers
 * positions and writes both blocks. DecodeCommBookBlock reads IDs and names back and keeps each
 * entry's position. A RecordingHook set on state.blockReport records the offset and length of each
 * block the encoder writes.
 */
#include <gtest/gtest.h>

#include <random>

#include "image/image_codecs.h"
#include "image_test_support.h"

namespace krv {
namespace {

using test::RecordingHook;

// A text as the book window and the decoder store it: a NUL after a short value.
template <std::size_t N>
FixedText<N> WithNul(const std::string& text) {
  // A value of N or more characters is passed unchanged, so a full-width text carries no NUL.
  return FixedText<N>(text.size() < N ? text + '\0' : text);
}

class CommBookBlockTest : public test::ImageTest {
 protected:
  // PrepareImage gives every test a radio image to write into before any entry is set.
  CommBookBlockTest() { PrepareImage(state); }

  CommBook& Book() { return state.Config().commBook; }
  // The name always goes through WithNul, while the call ID is stored as given, so tests can
  // choose NUL-ended, blank-padded or empty IDs.
  void Set(std::size_t n, const FixedText<5>& callId, const std::string& name) {
    Book()[n].callId = callId;
    Book()[n].name = WithNul<7>(name);
  }
  // Stripped names of the first count entries, in book order, for comparing the order after a
  // sort.
  std::vector<std::string> Names(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(Book()[i].name.Stripped());
    return names;
  }
};

TEST_F(CommBookBlockTest, SortsByCallIdKey) {
  Set(0, WithNul<5>("12"), "TWELVE");
  Set(1, WithNul<5>("120"), "ONE20");
  Set(2, FixedText<5>::NulEmpty(), "EMPTY");
  Set(3, FixedText<5>("     "), "BLANKS");
  Set(4, WithNul<5>("5"), "FIVE");
  Set(5, FixedText<5>("99999"), "NINES");
  Set(6, FixedText<5>("00001"), "ONE");
  Set(7, FixedText<5>("12"), "PADDED");  // blanks read as A: 12AAA
  SortCommBook(Book());
  // 120 (120BB) before 12 (12BBB); 5 (5BBBB) before 99999; five blanks
  // (AAAAA) and empty IDs (BBBBB) after every real ID.
  EXPECT_EQ(Names(7), (std::vector<std::string>{"ONE", "ONE20", "PADDED", "TWELVE", "FIVE", "NINES",
                                                "BLANKS"}));
  // The entry with an empty ID sorts last of the eight, and sorting moves whole entries, keeping
  // each call ID as it was stored.
  EXPECT_EQ(Book()[7].callId, FixedText<5>::NulEmpty());
  EXPECT_EQ(Book()[1].callId, WithNul<5>("120"));
  // After the sort every position field equals the entry's index in the book.
  for (std::size_t i = 0; i < Book().size(); ++i) EXPECT_EQ(Book()[i].position, i) << i;
}

TEST_F(CommBookBlockTest, EqualKeysKeepTheExchangeSortsOrder) {
  Set(0, WithNul<5>("2"), "A");
  Set(1, WithNul<5>("2"), "B");
  Set(2, WithNul<5>("1"), "C");
  // The two entries with key 2 come out reversed, B before A, so equal keys do not keep their
  // input order; the expectation fixes the order the exchange sort gives.
  SortCommBook(Book());
  EXPECT_EQ(Names(3), (std::vector<std::string>{"C", "B", "A"}));  // not C, A, B
}

TEST_F(CommBookBlockTest, EncoderSortsTheLiveBookAndWritesIdsAndNames) {
  Set(0, WithNul<5>("300"), "C");
  Set(1, FixedText<5>("123"), "AB");
  // Byte 7 of the first two 8-byte name slots is set to 55 beforehand. The expected image shows
  // the encoder writes seven name bytes and leaves that eighth byte as it found it.
  SetImage(0x1C07, "55");
  SetImage(0x1C0F, "55");
  ASSERT_TRUE(SetCommDataByDTMFCommuBook(state, dialogs));
  EXPECT_EQ(Names(2), (std::vector<std::string>{"AB", "C"}));
  EXPECT_EQ(Book()[0].position, 0);
  // With 123 sorted before 300, the IDs fill consecutive 5-byte slots, with zero bytes after the
  // digits of a short ID.
  EXPECT_EQ(ImageHex(0x1980, 10), "31 32 33 00 00 33 30 30 00 00");
  EXPECT_EQ(ImageHex(0x1C00, 16), "41 42 00 00 00 00 00 55 43 00 00 00 00 00 00 55");
  // A valid book shows no dialog.
  EXPECT_TRUE(dialogs.shown.empty());

  struct Row {
    FixedText<5> callId;
    std::string name, idBytes, nameBytes;
  } rows[] = {
      {FixedText<5>("12345"), "ABCDEFG", "31 32 33 34 35", "41 42 43 44 45 46 47"},
      {FixedText<5>::NulEmpty(), "", "00 00 00 00 00", "00 00 00 00 00 00 00"},
      {WithNul<5>("12A"), "A B", "00 00 00 00 00", "41 20 42 00 00 00 00"},  // not a number
      {FixedText<5>("     "), "Z", "00 00 00 00 00", "5A 00 00 00 00 00 00"},
  };
  // Each row resets the image and empties the whole book so only entry 0 carries data. An ID that
  // is empty or not all digits, such as 12A or five blanks, is written as five zero bytes. A name
  // keeps its inner blanks and is followed by zero bytes.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.idBytes + " / " + r.name);
    PrepareImage(state);
    for (auto& e : Book()) e = {0, FixedText<5>::NulEmpty(), FixedText<7>::NulEmpty()};
    Set(0, r.callId, r.name);
    ASSERT_TRUE(SetCommDataByDTMFCommuBook(state, dialogs));
    EXPECT_EQ(ImageHex(0x1980, 5), r.idBytes);
    EXPECT_EQ(ImageHex(0x1C00, 7), r.nameBytes);
  }
}

TEST_F(CommBookBlockTest, DecoderReadsDigitsAndNames) {
  struct Row {
    std::string idBytes, nameBytes;
    FixedText<5> callId;
    FixedText<7> name;
  } rows[] = {
      {"31 32 33 00 00", "41 42 00 00 00 00 00 00", WithNul<5>("123"), WithNul<7>("AB")},
      {"31 32 33 34 35", "41 42 43 44 45 46 47 48", FixedText<5>("12345"), FixedText<7>("ABCDEFG")},
      {"FF 31 32 33 34", "FF 41 42 43 00 00 00 00", FixedText<5>::NulEmpty(),
       FixedText<7>::NulEmpty()},
      {"31 32 41 33 34", "41 FF 42 00 00 00 00 00", WithNul<5>("12"), WithNul<7>("A")},
      {"00 00 00 00 00", "41 20 20 00 42 00 00 00", FixedText<5>::NulEmpty(), WithNul<7>("A  ")},
  };
  // The rows show an ID read up to its first byte that is not a digit, and an FF in the first byte
  // leaving it empty. A name is read up to its first zero or FF byte, with the blanks before that
  // byte kept.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.idBytes + " / " + r.nameBytes);
    // Entry 9's ID slot is at 0x1980 + 45 = 0x19AD and its name slot at 0x1C00 + 72 = 0x1C48.
    SetImage(0x1980 + 5 * 9, r.idBytes);
    SetImage(0x1C00 + 8 * 9, r.nameBytes);
    // The position is set to 77 to show that the decoder leaves it untouched.
    Book()[9].position = 77;
    DecodeCommBookBlock(state);
    EXPECT_EQ(Book()[9], (CommBookEntry{77, r.callId, r.name}));
  }
}

TEST_F(CommBookBlockTest, EncodeThenDecodeReturnsTheBook) {
  test::FillFullConfiguration(state);
  CommBook expected = Book();
  std::swap(Book()[3], Book()[90]);  // the encoder puts them back in order
  RecordingHook hook;
  hook.selected = {ProductionSection::CommBook};
  // The hook is attached only for the encode and detached before the decode, so blocks holds the
  // encoder's writes alone.
  state.blockReport = &hook;
  ASSERT_TRUE(SetCommDataByDTMFCommuBook(state, dialogs));
  state.blockReport = nullptr;
  EXPECT_EQ(Book(), expected);

  // IDs and names are cleared but positions kept, since the decoder restores only IDs and names.
  for (auto& e : Book()) e = {e.position, FixedText<5>(), FixedText<7>()};
  DecodeCommBookBlock(state);
  for (auto& e : expected) e.name = WithNul<7>(e.name.Stripped());  // read back with a NUL
  EXPECT_EQ(Book(), expected);

  // The expected writes alternate an ID slot and a name slot for each entry in book order, and
  // each name block is the full 8 bytes.
  std::vector<std::pair<int, int>> blocks;
  for (int n = 0; n < kCommBookSize; ++n) {
    blocks.emplace_back(0x1980 + 5 * n, 5);
    blocks.emplace_back(0x1C00 + 8 * n, 8);
  }
  EXPECT_EQ(hook.blocks, blocks);
}

TEST_F(CommBookBlockTest, DecoderSurvivesAnyImage) {
  std::mt19937 random(128);
  for (int round = 0; round < 50; ++round) {
    // Seed 128 makes every run see the same 50 images. Each round fills the whole image with
    // random bytes, and the decoder must not throw on any of them.
    for (auto& b : state.radioImage) b = static_cast<std::uint8_t>(random());
    EXPECT_NO_THROW(DecodeCommBookBlock(state));
  }
}

}  // namespace
}  // namespace krv
