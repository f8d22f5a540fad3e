// Inserting and removing an aquifer or an extra register from the editing commands.
#include <gtest/gtest.h>

#include "NetworkBuilders.h"
#include "NetworkImage.h"
#include "network/LayerEditing.h"

namespace aquarond::test {
namespace {

// The rectangle starts with one aquifer, as the count of 2 after a single insert shows. Node 1
// gets a fixed head of 3.0 in layer 1 so the shift can be followed.
TEST(LayerEditing, AquifersShiftTheFixedHeadsAndStopAtTwo) {
  TModel model;
  BuildRectangle(model, 2, 2, 10.0, 10.0, 1);
  Tnode& node = *model.Node(1);
  node.Layers[1].H = 3.0;
  node.SetFixed(1, true);

  // Inserting at 1 pushes the old layer 1 down to 2, and its fixed flag and head of 3.0 move with
  // it. The new layer 1 is not fixed.
  ASSERT_TRUE(InsertNetworkLayer(model, 1).Done);
  EXPECT_EQ(model.LayerCount(), 2);
  EXPECT_FALSE(node.IsFixed(1));
  EXPECT_TRUE(node.IsFixed(2));
  EXPECT_DOUBLE_EQ(node.Layers[2].H, 3.0);

  // The image taken here shows that the refused third layer, past the limit of 2, leaves the model
  // untouched.
  const TModelImage two = ImageOf(model);
  const TEditResult third = InsertNetworkLayer(model, 3);
  EXPECT_FALSE(third.Done);
  EXPECT_EQ(third.Notice, TEditNotice::Error);
  EXPECT_EQ(third.Message, "Cannot exceed the maximum number of layers [2]");
  EXPECT_TRUE(ImageOf(model) == two);

  // Removing layer 1 brings the fixed head back up to layer 1.
  ASSERT_TRUE(RemoveNetworkLayer(model, 1).Done);
  EXPECT_TRUE(node.IsFixed(1));
  EXPECT_DOUBLE_EQ(node.Layers[1].H, 3.0);
  const TModelImage one = ImageOf(model);
  // With only one aquifer left, removal just beeps and changes nothing.
  EXPECT_EQ(RemoveNetworkLayer(model, 1).Notice, TEditNotice::Beep);
  EXPECT_TRUE(ImageOf(model) == one);
}

TEST(LayerEditing, ExtraRegistersFromOneToNinetyNine) {
  TModel model;
  BuildRectangle(model, 2, 2, 10.0, 10.0, 1);
  // No extra register exists yet, so removal only beeps.
  EXPECT_EQ(RemoveXtraLayer(model, 1).Notice, TEditNotice::Beep);
  ASSERT_TRUE(InsertXtraLayer(model, 1).Done);
  // The 7.0 goes into register 1, so the next insert at 1 shows it moving to 2.
  model.TopSystem.SetTop(2, 1, 7.0, 30);
  ASSERT_TRUE(InsertXtraLayer(model, 1).Done);  // the register with the 7 moves to 2
  EXPECT_DOUBLE_EQ(model.TopSystem.GetTop(2, 2, 30), 7.0);
  // With 2 registers, positions 1 to 3 are accepted and 4 is refused.
  EXPECT_EQ(InsertXtraLayer(model, 4).Notice, TEditNotice::Beep);  // at most count + 1
  ASSERT_TRUE(RemoveXtraLayer(model, 1).Done);
  EXPECT_DOUBLE_EQ(model.TopSystem.GetTop(2, 1, 30), 7.0);

  while (model.TopSystem.XtraCount() < MaxXtraRegisters) ASSERT_TRUE(InsertXtraLayer(model, 1).Done);
  // Once the registers are full, one more insert beeps and the model stays as it was.
  const TModelImage full = ImageOf(model);
  EXPECT_EQ(InsertXtraLayer(model, 1).Notice, TEditNotice::Beep);
  EXPECT_TRUE(ImageOf(model) == full);
}

}  // namespace
}  // namespace aquarond::test
