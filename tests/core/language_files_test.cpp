/*
 * Checks the two language files against an id list in the test data: each listed section and key
 * must give non-empty text in languages 1 and 2. A few numbered lookups must also give known
 * strings, and an unknown number gives empty text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/language_text.h"
#include "test_support.h"

namespace krv {
namespace {

// Every id the windows and messages look up is present, non-empty, in both files.
TEST(LanguageFiles, HoldEveryIdInBothLanguages) {
  test::TempDir dir;
  ProgramState state = test::MakeState(dir);
  std::ifstream list(test::SourceDir() / "tests" / "data" / "language_ids.txt");
  ASSERT_TRUE(list) << "id list missing";
  int ids = 0;
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string section, key;
    fields >> section >> key;
    ++ids;
    for (int language : {1, 2}) {
      SetLanguage(state, language);
      EXPECT_FALSE(SectionText(state, section, key).empty())
          << section << " " << key << " in " << state.LanguageFilePath;
    }
  }
  // A floor on the number of ids checked, so a list cut short, or one that is mostly skipped '#'
  // lines, fails instead of passing with little checked.
  EXPECT_GT(ids, 200);
  SetLanguage(state, 1);
  EXPECT_EQ(LanguageText(state, 101), "OK");
  EXPECT_EQ(LanguageText(state, 99999), "");
  SetLanguage(state, 2);
  EXPECT_EQ(LanguageText(state, 20), "WenQuanYi Zen Hei");
}

}  // namespace
}  // namespace krv
