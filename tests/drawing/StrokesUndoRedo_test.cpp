/*
 * Checks the undo stack on its own, with states that carry only a number. The position either
 * equals the size, at the top, where the live state is not stored, or it indexes the stored copy
 * of the live state. A push stores the state before a change and moves to the top; undo and redo
 * move the position and return the state reached. The tests follow position, ids and emitted
 * signals through these moves, and check that ids stay unique across stacks and threads.
 */
#include "drawing/StrokesUndoRedo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The flags field serves only as a label here, by which the tests tell the states apart.
DataHolderPtr state(int tag)
{
    DataHolderPtr s(new DataHolder);
    s->flags = tag;
    return s;
}

/// The values of both emitted in the order received.
struct SignalRecorder {
    // The connections capture this, so the recorder must not be copied or moved, and the stack
    // must not emit after it is gone.
    explicit SignalRecorder(StrokesUndoRedo& stack)
    {
        QObject::connect(&stack, &StrokesUndoRedo::canUndoChanged, [this](bool v) { events.push_back({'U', v}); });
        QObject::connect(&stack, &StrokesUndoRedo::canRedoChanged, [this](bool v) { events.push_back({'R', v}); });
    }
    /// Expects exactly one emission of both emitted, Undo first, and forgets it.
    void expectPair(bool canUndo, bool canRedo)
    {
        const std::vector<std::pair<char, bool>> expected = {{'U', canUndo}, {'R', canRedo}};
        // Comparing the whole list also catches an extra pair or the wrong order, not just a wrong
        // value.
        EXPECT_EQ(events, expected);
        events.clear();
    }
    std::vector<std::pair<char, bool>> events;
};

/// A stack holding states tagged 1 .. n, at the top.
struct Filled : ::testing::Test {
    void fill(int n)
    {
        // Each push emits a pair, so a test that records signals either connects after fill or
        // clears the events.
        for (int i = 1; i <= n; ++i)
            stack.pushState(state(i));
    }
    std::vector<int> tags() const
    {
        std::vector<int> result;
        for (int i = 0; i < stack.size(); ++i)
            result.push_back(stack.getPointer(i)->flags);
        return result;
    }
    StrokesUndoRedo stack;
};

TEST(StrokeStateIds, AreSerialAndNeverZero)
{
    const int first = nextStrokeStateId();
    EXPECT_GT(first, 0);
    // The step of exactly one holds only while no other thread takes an id in between.
    EXPECT_EQ(nextStrokeStateId(), first + 1);
}

TEST(StrokeStateIds, NeverRepeatAcrossStacksInTwoThreads)
{
    constexpr int kPushes = 5000;
    std::vector<int> idsA, idsB;
    auto pushMany = [](std::vector<int>& ids) {
        StrokesUndoRedo stack;
        for (int i = 0; i < kPushes; ++i) {
            stack.pushState(DataHolderPtr(new DataHolder));
            // Every few pushes start over, as a new photo does.
            if (i % 100 == 99) {
                // The ids have to be copied before clear() drops them. The last of the 5000 pushes
                // also ends with a clear, so the insert after the loop adds nothing.
                ids.insert(ids.end(), stack.ids().begin(), stack.ids().end());
                stack.clear();
            }
        }
        ids.insert(ids.end(), stack.ids().begin(), stack.ids().end());
    };
    // A thread copies its arguments, so std::ref is needed for the ids to reach the vectors
    // outside.
    std::thread a(pushMany, std::ref(idsA));
    std::thread b(pushMany, std::ref(idsB));
    a.join();
    b.join();

    ASSERT_EQ(idsA.size(), std::size_t{kPushes});
    ASSERT_EQ(idsB.size(), std::size_t{kPushes});
    EXPECT_TRUE(std::is_sorted(idsA.begin(), idsA.end()));
    EXPECT_TRUE(std::is_sorted(idsB.begin(), idsB.end()));
    // The sort checks let equal neighbours pass. The set does not: fewer than 10000 entries would
    // mean a repeat within one stack or between the two.
    std::set<int> all(idsA.begin(), idsA.end());
    all.insert(idsB.begin(), idsB.end());
    EXPECT_EQ(all.size(), std::size_t{2 * kPushes}) << "an id was handed out twice";
    EXPECT_EQ(all.count(0), 0u);
}

TEST_F(Filled, PushGoesToTheTopWithAFreshIdEachTime)
{
    SignalRecorder emitted(stack);
    stack.pushState(state(1));
    // The pair is emitted on each push, even when, as with the second one, neither value changes.
    emitted.expectPair(true, false);
    stack.pushState(state(2));
    emitted.expectPair(true, false);
    EXPECT_EQ(stack.current(), 2);
    EXPECT_TRUE(stack.isAtTop());
    ASSERT_EQ(stack.ids().size(), 2u);
    EXPECT_LT(stack.ids()[0], stack.ids()[1]);
    EXPECT_EQ(stack.lastId(), stack.ids()[1]);
    EXPECT_EQ(stack.liveStateId(), stack.ids()[1]);
}

TEST_F(Filled, UndoAndRedoMoveOneStepWithinTheStoredStates)
{
    fill(3);
    SignalRecorder emitted(stack);
    EXPECT_EQ(stack.redoPointer(), nullptr) << "nothing above the top";
    EXPECT_TRUE(emitted.events.empty());

    // The position goes from 3 to 2 and the state at index 2, with tag 3, is returned. Undo is
    // possible while the position is above 0, and redo while a stored state follows it.
    EXPECT_EQ(stack.undoPointer()->flags, 3);
    emitted.expectPair(true, false); // position 2 of 3 is the last stored state
    EXPECT_EQ(stack.undoPointer()->flags, 2);
    emitted.expectPair(true, true);
    EXPECT_EQ(stack.undoPointer()->flags, 1);
    emitted.expectPair(false, true);
    EXPECT_EQ(stack.undoPointer(), nullptr);
    EXPECT_TRUE(emitted.events.empty());
    EXPECT_EQ(stack.liveStateId(), 0);

    EXPECT_EQ(stack.redoPointer()->flags, 2);
    emitted.expectPair(true, true);
    EXPECT_EQ(stack.redoPointer()->flags, 3);
    emitted.expectPair(true, false);
    EXPECT_EQ(stack.redoPointer(), nullptr) << "redo stops at the last stored state, below the top";
    EXPECT_EQ(stack.current(), 2);
}

TEST_F(Filled, PushBelowTheTopDropsTheLiveCopyAndTheRedoTail)
{
    fill(4);
    const std::vector<int> oldIds = stack.ids();
    stack.undoPointer();
    stack.undoPointer(); // position 2: state 3 is the stored copy of the live state
    // The push cuts the stack at position 2, so tags 3 and 4 go, and tag 9 takes index 2 with the
    // position at 3.
    stack.pushState(state(9));
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 9}));
    EXPECT_TRUE(stack.isAtTop());
    EXPECT_FALSE(stack.canRedo());
    EXPECT_EQ(stack.ids()[1], oldIds[1]);
    EXPECT_GT(stack.ids()[2], oldIds[3]) << "ids of erased states are not handed out again";
}

TEST_F(Filled, PushPointerStoresTheLiveStateOnlyAtTheTop)
{
    SignalRecorder emitted(stack);
    EXPECT_EQ(stack.pushPointer(state(7)), nullptr) << "no state below an empty stack";
    EXPECT_EQ(stack.size(), 0);
    EXPECT_TRUE(emitted.events.empty());

    fill(2);
    emitted.events.clear();
    // State 7 is stored at index 2 and the position steps from 2 to 1, so the state returned is
    // the one with tag 2. Storing the live state first is what makes a later redo to it possible.
    const DataHolderPtr reached = stack.pushPointer(state(7));
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached->flags, 2);
    EXPECT_EQ(stack.current(), 1);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 7}));
    emitted.expectPair(true, true);

    EXPECT_EQ(stack.pushPointer(state(8)), nullptr) << "below the top nothing happens";
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 7}));
    EXPECT_TRUE(emitted.events.empty());
}

TEST_F(Filled, SetPointerAppendsAtTheTopSilentlyAndReplacesBelow)
{
    fill(2);
    SignalRecorder emitted(stack);
    const int liveId = stack.liveStateId();
    // At the top there is no stored copy yet, so the state is added at index 2. The position stays
    // 2 but is no longer the top, so the next call replaces that copy.
    stack.setPointer(state(5));
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(stack.current(), 2) << "the position now indexes the stored live state";
    EXPECT_EQ(stack.liveStateId(), liveId) << "storing the live state does not change its id";
    EXPECT_GT(stack.ids()[2], liveId);
    EXPECT_TRUE(emitted.events.empty());

    stack.setPointer(state(6));
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(stack.ids().size(), 3u);
}

TEST_F(Filled, GetPointerIsNullOutsideTheStack)
{
    // A bool argument asks relative to the position: false for the state stored there, true for
    // the one after it. An int argument, as in tags(), is an index.
    EXPECT_EQ(stack.getPointer(false), nullptr);
    fill(2);
    EXPECT_EQ(stack.getPointer(false), nullptr) << "at the top the live state is not stored";
    stack.undoPointer();
    EXPECT_EQ(stack.getPointer(false)->flags, 2);
    EXPECT_EQ(stack.getPointer(true), nullptr) << "nothing after the last stored state";
    stack.undoPointer();
    EXPECT_EQ(stack.getPointer(true)->flags, 2);
}

TEST_F(Filled, UndoStateJumpsAndSignalsOnlyOnAMove)
{
    fill(4);
    stack.undoPointer();
    SignalRecorder emitted(stack);
    EXPECT_EQ(stack.undoState(0)->flags, 1);
    emitted.expectPair(false, true);
    // A jump to the present position still returns its state but emits nothing.
    EXPECT_EQ(stack.undoState(0)->flags, 1);
    EXPECT_TRUE(emitted.events.empty());
}

TEST_F(Filled, ClearEmptiesButIdsContinue)
{
    fill(3);
    const int last = stack.lastId();
    SignalRecorder emitted(stack);
    stack.clear();
    emitted.expectPair(false, false);
    EXPECT_EQ(stack.size(), 0);
    EXPECT_EQ(stack.current(), 0);
    EXPECT_EQ(stack.liveStateId(), 0);
    stack.pushState(state(1));
    // An id kept from before the clear can therefore never match a state pushed later.
    EXPECT_GT(stack.ids()[0], last);
}

} // namespace
