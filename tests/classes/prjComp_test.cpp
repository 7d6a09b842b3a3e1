// Project components: queued inserts and deletes and the order in which a save
// writes them, moving and taking out children, navigation up the tree and the
// visitor walk.
#include "classes/prjComp.h"

#include <gtest/gtest.h>

#include "classes/orders.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/visitorU.h"
#include "fakes/FakeSession.h"
#include "fakes/TestNodes.h"

namespace {

// A node that counts its destruction.
class TCountedNode : public TTestNode {
  ZYL_CLASS(TCountedNode, TTestNode)
 public:
  using TTestNode::TTestNode;
  TCountedNode() = default;
  ~TCountedNode() override { ++destroyed; }
  // The count is shared by the whole test program, so a test sets it to 0 just before the step
  // whose destructions it measures.
  static inline int destroyed = 0;
};

// A node that keeps visitors out.
class TClosedNode : public TTestNode {
  ZYL_CLASS(TClosedNode, TTestNode)
 public:
  using TTestNode::TTestNode;
  TClosedNode() = default;
  // Refusing here keeps the visitor from the node itself as well as from its children, as the walk
  // test at the end shows.
  bool AcceptChildren(TVisitor&) override { return false; }
};

// A component without a row operation of its own.
class TRowless : public TCalcElt {
  ZYL_CLASS(TRowless, TCalcElt)
 public:
  // An ID other than -1 makes the component pass for a stored one, so that removing it queues a
  // delete instead of just dropping it.
  TRowless() { SetID(77); }
};

class TCollector : public TVisitor {
  ZYL_CLASS(TCollector, TVisitor)
 public:
  std::string seen;
  void VisitComponent(TPrjComp* c) override { seen += c->GetName() + " "; }
};

struct PrjComp : ::testing::Test {
  FakeSession fake;
  // The log is shared between tests, so lines left by an earlier test would otherwise break the
  // exact comparisons.
  PrjComp() { NodeLog().clear(); }

  // A stored node, not marked.
  static TTestNode* Stored(const std::string& name, int id) {
    auto* n = new TTestNode(name);
    n->SetID(id);
    n->SetNeedsSaving(false);
    return n;
  }
  // Appends a stored child without queueing it, as a loader does.
  static TTestNode* AddStored(TPrjComp& parent, const std::string& name, int id) {
    TTestNode* n = Stored(name, id);
    parent.AddChild(0, n, false);
    // Cleared again after the add, so that a mark left by joining the list does not show up later
    // as an extra "update" line.
    n->SetNeedsSaving(false);
    return n;
  }
};

// The root still has ID -1, so the save inserts it first and then its children in list order. A
// child's row can refer to its parent only once the parent has an ID.
TEST_F(PrjComp, SavingInsertsNewChildrenInOrderAndEmptiesTheQueue) {
  TTestNode root("root");
  for (const char* name : {"a", "b", "c"})
    root.AddChild(0, new TTestNode(name), true);
  EXPECT_TRUE(root.HasNewChildren(0));
  root.update();
  EXPECT_EQ(NodeLog(),
            (std::vector<std::string>{"insert root", "insert a", "insert b", "insert c"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(root.GetChild(0, i)->GetOrderNr(), i);
    EXPECT_NE(root.GetChild(0, i)->GetID(), -1);
    EXPECT_EQ(root.GetChild(0, i)->GetOwner(), &root);
  }
  EXPECT_TRUE(root.NoNewChildren(0));
}

// The removal only moves the part to the delete queue; the save does the work. It takes the last
// child first and goes down before deleting: line2, then op below line1, then line1, then the part
// itself.
TEST_F(PrjComp, RemovedChildIsDeletedAfterItsDescendantsAndFreed) {
  TTestNode root("root");
  root.SetID(1);
  auto* part = new TCountedNode("part");
  part->SetID(2);
  root.AddChild(0, part, false);
  TTestNode* line1 = AddStored(*part, "line1", 3);
  AddStored(*part, "line2", 4);
  AddStored(*line1, "op", 5);
  // With both flags cleared the log can hold nothing but deletes; a marked component would add an
  // "update" line of its own.
  root.SetNeedsSaving(false);
  part->SetNeedsSaving(false);
  TCountedNode::destroyed = 0;

  EXPECT_TRUE(root.RemoveChild(0, part, true));
  EXPECT_EQ(root.ChildCount(0), 0);
  EXPECT_TRUE(root.HasRemovedChildren(0));
  EXPECT_TRUE(NodeLog().empty());  // nothing happens before the save
  root.update();
  EXPECT_EQ(NodeLog(),
            (std::vector<std::string>{"delete line2", "delete op", "delete line1", "delete part"}));
  EXPECT_TRUE(root.NoRemovedChildren(0));
  // The queue kept the part alive until the save, which frees it once after its row is deleted.
  EXPECT_EQ(TCountedNode::destroyed, 1);
}

// A child with ID -1 has no row to delete. Asking for a queued delete therefore just takes it out
// of the insert queue, and the save that follows writes nothing.
TEST_F(PrjComp, UnsavedChildRemovedWithQueueDeleteOnlyLeavesTheNewQueue) {
  TTestNode root("root");
  root.SetID(1);
  auto* fresh = new TTestNode("fresh");
  root.AddChild(0, fresh, true);
  EXPECT_TRUE(root.RemoveChild(0, fresh, true));
  EXPECT_TRUE(root.NoNewChildren(0));
  EXPECT_TRUE(root.NoRemovedChildren(0));
  EXPECT_EQ(root.ChildCount(0), 0);
  root.update();
  EXPECT_TRUE(NodeLog().empty());
}

TEST_F(PrjComp, SaveInsertsThenDeletesThenRenumbersAndWritesTheChanged) {
  TTestNode root("root");
  root.SetID(1);
  AddStored(root, "a", 2);
  TTestNode* b = AddStored(root, "b", 3);
  AddStored(root, "c", 4);
  // Inserting d at index 0 shifts a, b and c up by one and marks them. With b gone, a ends at 1
  // and c at 2, so both are written after the insert and the delete.
  root.InsertChild(0, new TTestNode("d"), 0, true);
  root.RemoveChild(0, b, true);
  // Keeps an "update root" line out of the expected log.
  root.SetNeedsSaving(false);
  root.update();
  // b was marked by the renumbering of the insert; its update (which deletes
  // its own queued children) writes it once more before its row goes.
  EXPECT_EQ(NodeLog(),
            (std::vector<std::string>{"insert d", "update b", "delete b", "update a", "update c"}));
  std::string orders;
  for (int i = 0; i < root.ChildCount(0); ++i)
    orders += root.GetChild(0, i)->GetName() + std::to_string(root.GetChild(0, i)->GetOrderNr());
  EXPECT_EQ(orders, "d0a1c2");
}

TEST_F(PrjComp, MovingAChildRenumbersAndMarks) {
  TTestNode root("root");
  TTestNode* a = AddStored(root, "a", 2);
  TTestNode* b = AddStored(root, "b", 3);
  TTestNode* c = AddStored(root, "c", 4);
  // Moving index 2 to index 0 turns a, b, c into c, a, b. The order number of all three changes,
  // so all three have to be saved.
  root.MoveChild(0, 2, 0);
  EXPECT_EQ(root.GetChild(0, 0), c);
  EXPECT_EQ(c->GetOrderNr(), 0);
  EXPECT_EQ(a->GetOrderNr(), 1);
  EXPECT_EQ(b->GetOrderNr(), 2);
  EXPECT_TRUE(a->NeedsSaving() && b->NeedsSaving() && c->NeedsSaving());
  root.MoveChild(0, 1, 1);  // nothing
  EXPECT_EQ(root.IndexOfChild(0, a), 1);
}

TEST_F(PrjComp, TakenOutChildrenStayValidAndCanMoveOn) {
  TTestNode first("first");
  TTestNode second("second");
  auto* kept = new TCountedNode("kept");
  first.AddChild(0, kept, true);
  TCountedNode::destroyed = 0;

  // Taken out without queueing: no longer a child, still a valid object.
  EXPECT_TRUE(first.RemoveChild(0, kept, false));
  EXPECT_EQ(first.ChildCount(0), 0);
  EXPECT_TRUE(first.NoNewChildren(0));
  EXPECT_EQ(kept->GetName(), "kept");
  EXPECT_EQ(TCountedNode::destroyed, 0);

  // Its owner still points at the old component: it must be cleared first.
  EXPECT_THROW(second.AddChild(0, kept, true), EZylAssertion);
  EXPECT_EQ(second.ChildCount(0), 0);
  // Index 5 lies beyond the empty list, so the insert throws. The caller still owns the node then,
  // hence the unique_ptr, and its owner must not have been set.
  auto outside = std::make_unique<TTestNode>("x");
  EXPECT_THROW(second.InsertChild(0, outside.get(), 5, true), EListError);
  EXPECT_EQ(outside->GetOwner(), nullptr);

  // Put into another component, it belongs there from now on.
  kept->ClearOwner();
  second.AddChild(0, kept, true);
  EXPECT_EQ(kept->GetOwner(), &second);
  EXPECT_TRUE(second.HasNewChildren(0));

  // Extracting hands ownership to the caller and also clears the node from the insert queue. A
  // second call no longer finds it and answers null.
  std::unique_ptr<TPrjComp> extracted = second.ExtractChild(0, kept);
  EXPECT_EQ(extracted.get(), kept);
  EXPECT_TRUE(second.NoNewChildren(0));
  EXPECT_EQ(second.ExtractChild(0, kept), nullptr);
  extracted.reset();
  EXPECT_EQ(TCountedNode::destroyed, 1);
}

TEST_F(PrjComp, ClassRemovalClearingAndAccess) {
  TTestNode root("root");
  AddStored(root, "a", 2);
  root.AddChild(0, new TCountedNode("b"), true);
  root.AddChild(0, new TCountedNode("c"), true);
  EXPECT_EQ(root.FindChildByID(0, 2)->GetName(), "a");
  // Node a is of the base class TTestNode and does not match; b is the first child that does.
  EXPECT_EQ(root.FindChildOfClass(0, TCountedNode::StaticClass())->GetName(), "b");
  // Both matching children are unsaved, so they leave the insert queue too and just the stored a
  // remains.
  root.RemoveChildrenOfClass(0, TCountedNode::StaticClass(), true);
  EXPECT_EQ(root.ChildCount(0), 1);
  EXPECT_TRUE(root.NoNewChildren(0));

  TCountedNode::destroyed = 0;
  root.AddChild(0, new TCountedNode("d"), true);
  root.ClearChildGroup(0);
  EXPECT_EQ(root.ChildCount(0), 0);
  EXPECT_EQ(TCountedNode::destroyed, 1);

  TCalcElt leaf;  // no list class: no children
  // Asking for a count or a queue state is allowed on a component without child groups, but
  // fetching a child or a group that does not exist asserts.
  EXPECT_EQ(leaf.ChildCount(0), 0);
  EXPECT_FALSE(leaf.HasNewChildren(0));
  EXPECT_THROW(leaf.GetChild(0, 0), EZylAssertion);
  EXPECT_THROW(root.GetChildGroup(1), EZylAssertion);
}

// The missing row operation is reported to the user with the class name; the save itself does not
// throw.
TEST_F(PrjComp, RemovingAClassWithoutRowOperationReportsIt) {
  TTestNode root("root");
  root.SetID(1);
  auto* rowless = new TRowless;
  root.AddChild(0, rowless, false);
  root.RemoveChild(0, rowless, true);
  root.update();
  EXPECT_EQ(fake.ui.messages,
            std::vector<std::string>{"RemoveDB is niet geïmplementeerd voor TRowless"});
}

TEST_F(PrjComp, NavigatesUpTheTree) {
  // The project is declared before the calculation that points at it, so it is destroyed after it.
  TProject project;
  TTestCalc calc;
  calc.SetOwner(&project);
  auto* main = new TTestNode("main");
  calc.AddChild(0, main, true);
  auto* part = new TTestNode("part");
  main->AddChild(0, part, true);

  EXPECT_EQ(part->GetProject(), &project);
  EXPECT_EQ(part->GetProjectOf(), &project);
  EXPECT_EQ(part->GetCalc(), &calc);
  EXPECT_EQ(part->GetCalcOf(), &calc);
  EXPECT_EQ(part->GetToeslagenHandler(), calc.GetToeslagenHandler());
  EXPECT_NE(calc.GetToeslagenHandler(), nullptr);
  EXPECT_EQ(calc.GetToeslagenHandler()->GetCalc(), &calc);
  // The search starts at the component itself, so part is found and not its parent main, although
  // both are of the class.
  EXPECT_EQ(part->FindAncestor(TTestNode::StaticClass()), part);
  // A project makes its work order when it is created.
  ASSERT_NE(project.GetOrder(), nullptr);
  EXPECT_EQ(part->GetOrder(), project.GetOrder());
  EXPECT_EQ(part->GetMeerWerk(), nullptr);

  // An owner chain may end at an order without a project above it; the order is found and the
  // project is null.
  TOrder order;
  TTestNode booking("booking");
  booking.SetOwner(&order);
  EXPECT_EQ(booking.GetOrder(), &order);
  EXPECT_EQ(booking.GetProject(), nullptr);

  // Without an owner the lookups answer null instead of asserting.
  TTestNode loose("loose");
  EXPECT_EQ(loose.GetCalc(), nullptr);
  EXPECT_EQ(loose.GetToeslagenHandler(), nullptr);

  // The new component points at part as its owner, but the caller has to free it.
  std::unique_ptr<TPrjComp> made(NewPrjCompWithOwner(TTestNode::StaticClass(), 12, part));
  EXPECT_EQ(made->GetID(), 12);
  EXPECT_EQ(made->GetOwner(), part);
}

TEST_F(PrjComp, VisitorSeesChildrenBeforeParentsAndNothingBelowAClosedNode) {
  TTestNode root("root");
  auto* open = new TTestNode("open");
  root.AddChild(0, open, true);
  open->AddChild(0, new TTestNode("leaf"), true);
  auto* closed = new TClosedNode("closed");
  root.AddChild(0, closed, true);
  closed->AddChild(0, new TTestNode("hidden"), true);
  TCollector v;
  root.Accept(v);
  // The leaf comes first because children are visited before their parent. Neither "closed" nor
  // "hidden" appears, so a refusing node is left out together with what lies below it.
  EXPECT_EQ(v.seen, "leaf open root ");
}

}  // namespace
