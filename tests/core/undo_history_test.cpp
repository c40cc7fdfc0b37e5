/*
 * Tests UndoHistory against a full program state. Change runs a lambda on the state and keeps a
 * named step only when the configuration ends up different. Undo and Redo move between the kept
 * steps and return false when none is left. The tests cover step labels, the modified flag
 * measured against the saved snapshot, rollback when the lambda throws, restoring the file name
 * and band with the step that replaced them, and the cap on kept steps.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/band_state.h"
#include "files/new_configuration.h"
#include "formats/band_table.h"
#include "model/configuration_ops.h"
#include "model/undo_history.h"
#include "test_support.h"

namespace krv {
namespace {

class UndoHistoryTest : public ::testing::Test {
 protected:
  // The initializer list can use dir because dir is declared, and so constructed, before state.
  UndoHistoryTest() : state(test::MakeState(dir, true)) {
    NewConfiguration(state, dialogs);
    original = Name();
  }
  void Rename(const char* name) {
    // The lambda captures name by reference, which holds because Change runs it before returning.
    history.Change(state, std::string("rename ") + name, [&] { state.Channels()[0].name = name; });
  }
  std::string Name() const { return state.Channels()[0].name.Stripped(); }

  test::TempDir dir;
  test::ScriptedDialogs dialogs;
  ProgramState state;
  UndoHistory history;
  std::string original;  // the template's name of the first channel
};

TEST_F(UndoHistoryTest, StepsGoBackAndForthWithTheirNames) {
  Rename("A");
  Rename("B");
  EXPECT_EQ(history.UndoLabel(), "rename B");
  ASSERT_TRUE(history.Undo(state));
  EXPECT_EQ(Name(), "A");
  EXPECT_EQ(history.RedoLabel(), "rename B");
  ASSERT_TRUE(history.Undo(state));
  EXPECT_EQ(Name(), original);
  // Both steps are undone, so a third Undo has nothing left to do.
  EXPECT_FALSE(history.Undo(state));
  ASSERT_TRUE(history.Redo(state));
  EXPECT_EQ(Name(), "A");
  // A new change drops what could be redone.
  Rename("C");
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(Name(), "C");
}

TEST_F(UndoHistoryTest, ModifiedFollowsUndoBackToTheSavedState) {
  ASSERT_FALSE(IsConfigurationModified(state));
  Rename("A");
  EXPECT_TRUE(IsConfigurationModified(state));
  history.Undo(state);
  EXPECT_FALSE(IsConfigurationModified(state));
}

TEST_F(UndoHistoryTest, ChangesThatChangeNothingAreNoStep) {
  // A lambda that changes nothing makes Change return false and leave no step.
  EXPECT_FALSE(history.Change(state, "nothing", [] {}));
  EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoHistoryTest, AFailingChangeIsNotHalfApplied) {
  const Configuration before = state.live;
  EXPECT_THROW(history.Change(state, "fails halfway",
                              [&] {
                                state.Channels()[0].name = "HALF";
                                state.Config().scan.scanEnable = 1;
                                throw std::runtime_error("disk gone");
                              }),
               std::runtime_error);
  // The exception passes out of Change, yet the channel name and scan flag set before it are
  // rolled back.
  EXPECT_EQ(state.live.record, before.record);
  EXPECT_EQ(Name(), original);
  EXPECT_FALSE(history.CanUndo());
}

// A step that replaced the document (Initialise, a read) takes the file name
// and the saved copy back; any other step leaves them as they are by then.
TEST_F(UndoHistoryTest, TheDocumentComesBackOnlyWithTheStepThatReplacedIt) {
  state.CurrentFileName = "a.dat";
  state.IsUntitled = false;
  history.Change(state, "initialise", [&] { NewConfiguration(state, dialogs); });
  EXPECT_EQ(state.CurrentFileName, "new.dat");
  Rename("B");
  state.CurrentFileName = "b.dat";  // saved as b.dat
  state.IsUntitled = false;
  // The snapshot now marks b.dat as saved, so undoing the rename makes the configuration modified
  // again.
  TakeSnapshot(state);

  ASSERT_TRUE(history.Undo(state));
  EXPECT_EQ(state.CurrentFileName, "b.dat");
  EXPECT_TRUE(IsConfigurationModified(state));
  ASSERT_TRUE(history.Undo(state));
  EXPECT_EQ(state.CurrentFileName, "a.dat");
  EXPECT_FALSE(state.IsUntitled);
  EXPECT_FALSE(IsConfigurationModified(state));
  ASSERT_TRUE(history.Redo(state));
  EXPECT_EQ(state.CurrentFileName, "new.dat");
  EXPECT_TRUE(state.IsUntitled);
  EXPECT_FALSE(IsConfigurationModified(state));
}

TEST_F(UndoHistoryTest, TheBandComesBackWithTheConfiguration) {
  history.Change(state, "band", [&] {
    SetBand(state, 3);
    NewConfiguration(state, dialogs);
  });
  // Undo must restore the values derived from the band as well as the band code itself.
  ASSERT_EQ(state.BandCode, 3);
  history.Undo(state);
  EXPECT_EQ(state.BandCode, 49);
  EXPECT_EQ(state.BandText, BandTextForCode(49));
  EXPECT_DOUBLE_EQ(state.RxHighMHz, 489.995);
}

TEST_F(UndoHistoryTest, OnlyTheLastHundredStepsAreKept) {
  // This makes 150 steps named 0 to 149. Undoing the 100 kept steps ends at the state after step
  // 49, so the name is "49".
  for (int i = 0; i < 150; ++i) Rename(std::to_string(i).c_str());
  int undone = 0;
  while (history.Undo(state)) ++undone;
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(Name(), "49");
}

}  // namespace
}  // namespace krv
