/*
 * Checks how DataUtils keeps marks, mask and undo stack in step. A stroke pushes the state before
 * it changes the marks, and a computed mask is tied to the live state by its id and then stored
 * through updateState. Undo, redo and jumps have to bring back the marks together with the mask
 * that belongs to them, or a blank mask if none was computed. The tests also cover the reset for a
 * new photo and the sharing of tiles between stored and live marks.
 */
#include "StrokesTestSupport.h"

#include <gtest/gtest.h>

using namespace StrokesTest;

namespace {

/// A loaded 128 x 128 photo (2 x 2 tiles) and the brush tool's calls.
struct StrokeStateUndo : ::testing::Test {
    StrokeStateUndo() : data(loadedData({128, 128})) {}

    /// One stroke of the brush tool: a state is pushed, then a disc drawn.
    void stroke(float x, float y)
    {
        // The push stores the marks as they are before the disc is drawn, so it has to come first:
        // this is the state that undo returns to.
        data->pushState(Change_Strokes);
        data->markValue = 1;
        data->MarkCircle({x, y}, 5.0f);
    }
    /// What the filter thread does after it computed a mask for the live
    /// state: the mask is a single value here.
    void computeMask(unsigned char value)
    {
        // A new channel takes the place of the old one rather than being drawn over it, since a
        // stored state can share the old tiles.
        data->mask = DataChannel(data->mask.size(), Tavil::DataStorage::Type_8bit);
        data->mask.fillRect(data->mask.rect(), &value);
        // Equal ids mean that the mask fits the present marks. The mask and its id are set before
        // updateState, so that the stored state takes over both.
        data->maskStateId = data->undoRedo->liveStateId();
        data->maskReady = true;
        data->updateState(Change_Mask);
    }
    // One pixel is enough, because computeMask fills the whole mask with one value and a blank
    // mask is 0 throughout.
    unsigned char maskValue() const { return data->mask.getElementT<unsigned char>({7, 7}); }
    Samples now() const { return marks(*data); }

    std::unique_ptr<DataUtils> data;
};

TEST(DataUtils, StartsEmptyWithAnEmptyUndoStack)
{
    DataUtils data;
    EXPECT_EQ(data.mode, DataUtils::DataMode_None);
    EXPECT_EQ(data.markValue, 0);
    EXPECT_EQ(data.changeFlags, 0);
    EXPECT_EQ(data.maskStateId, 0);
    EXPECT_FALSE(data.maskReady);
    ASSERT_NE(data.undoRedo, nullptr);
    EXPECT_EQ(data.undoRedo->size(), 0);
    EXPECT_EQ(data.strokes.levelCount(), 0);
    EXPECT_EQ(data.source.levelCount(), 0);
    EXPECT_TRUE(data.mask.size().isEmpty());
    EXPECT_EQ(data.markBuffer.size(), SizeT<int>(0, 0));

    data.setMode(DataUtils::DataMode_After);
    EXPECT_EQ(data.mode, DataUtils::DataMode_After);
}

TEST(DataUtils, InitStrokeGivesBlankMarksOfThePhotosSizeAndForgetsTheOldState)
{
    for (const bool green : {false, true}) {
        SCOPED_TRACE(green ? "green pencil" : "red pencil");
        auto data = loadedData({150, 70});
        // What initStroke has to reset is first given a value other than the blank one; otherwise
        // the checks below would pass even if nothing were reset.
        data->pushState(Change_Strokes);
        data->markValue = 2;
        data->MarkCircle({20.0f, 20.0f}, 8.0f);
        data->luminance = DataChannel({150, 70}, Tavil::DataStorage::Type_8bit);
        data->maskStateId = data->undoRedo->liveStateId();
        data->maskReady = true;
        // Read before initStroke empties the stack, so that the id of the next push can be
        // compared with it.
        const int lastId = data->undoRedo->lastId();

        data->initStroke(green);

        EXPECT_EQ(data->undoRedo->size(), 0);
        EXPECT_EQ(data->maskStateId, 0);
        EXPECT_FALSE(data->maskReady);
        EXPECT_TRUE(data->luminance.size().isEmpty());
        EXPECT_EQ(data->strokes.size(), SizeT<int>(150, 70));
        EXPECT_EQ(marks(*data).count(0), 150 * 70);
        EXPECT_EQ(data->mask.size(), SizeT<int>(150, 70));
        EXPECT_EQ(data->mask.type(), Tavil::DataStorage::Type_8bit);
        EXPECT_TRUE(data->mask.isMonotone());
        EXPECT_EQ(data->mask.getMonotoneT<unsigned char>(), 0);
        EXPECT_EQ(data->changeFlags, Change_Strokes) << "left as it was";
        EXPECT_EQ(data->markValue, 2) << "left as it was";

        // Entries are alpha, red, green, blue from the top byte down: unmarked pixels are fully
        // transparent, index 1 takes the pencil's colour and index 2 is blue for both pencils.
        const auto& palette = data->strokes.palette();
        ASSERT_TRUE(palette);
        EXPECT_EQ(palette->rgbCount(), 3u);
        EXPECT_EQ(palette->rgb(0), 0x00000000u);
        EXPECT_EQ(palette->rgb(1), green ? 0xFF00FF00u : 0xFFFF0000u);
        EXPECT_EQ(palette->rgb(2), 0xFF0000FFu);

        data->pushState(Change_Strokes);
        EXPECT_GT(data->undoRedo->ids()[0], lastId) << "ids continue after a new photo";
    }
}

TEST_F(StrokeStateUndo, UndoWithoutStatesDoesNothing)
{
    int emissions = 0;
    QObject::connect(data->undoRedo.get(), &StrokesUndoRedo::canUndoChanged, [&](bool) { ++emissions; });
    data->undo();
    data->redo();
    EXPECT_EQ(emissions, 0);
    EXPECT_EQ(data->undoRedo->size(), 0);
    EXPECT_EQ(now().count(0), 128 * 128);
}

TEST_F(StrokeStateUndo, TwoStrokesUndoneAndRedone)
{
    const Samples blank = now();
    stroke(20, 20);
    const Samples first = now();
    stroke(90, 90);
    const Samples second = now();
    ASSERT_NE(first, blank);
    ASSERT_NE(second, first);

    // Connected only after the strokes, so that updates from drawing them are not counted.
    UpdateCounter updates(data->strokes);
    data->undo();
    EXPECT_EQ(now(), first);
    EXPECT_GT(updates.count, 0) << "the view hears of restored marks";
    data->undo();
    EXPECT_EQ(now(), blank);
    EXPECT_FALSE(data->undoRedo->canUndo());
    // One undo more than there were strokes has to leave the marks alone.
    data->undo();
    EXPECT_EQ(now(), blank);

    data->redo();
    EXPECT_EQ(now(), first);
    data->redo();
    EXPECT_EQ(now(), second);
    EXPECT_FALSE(data->undoRedo->canRedo());
    // Undo from the top also stored the live marks, which no push had saved. Redo therefore ends
    // on that last stored state, at position 2 of 3, and not above it as after a stroke.
    EXPECT_EQ(data->undoRedo->current(), data->undoRedo->size() - 1);
    data->redo();
    EXPECT_EQ(now(), second);
}

TEST_F(StrokeStateUndo, AStrokeAfterUndoDropsTheRedoHistory)
{
    stroke(20, 20);
    const Samples first = now();
    stroke(90, 90);
    const std::vector<int> usedIds = data->undoRedo->ids();
    // The stack now holds the blank marks, those of one stroke and those of two, with the position
    // at 1. The next stroke drops the last two states and pushes the marks of one stroke again
    // under a new id.
    data->undo();
    const std::vector<int> afterUndo = data->undoRedo->ids();
    stroke(100, 20);

    EXPECT_FALSE(data->undoRedo->canRedo());
    data->redo();
    const Samples marksNow = now();
    EXPECT_EQ(marksNow.at(90, 90), 0) << "the second stroke is gone for good";
    EXPECT_EQ(marksNow.at(20, 20), 1);
    EXPECT_EQ(marksNow.at(100, 20), 1);
    for (const int id : afterUndo)
        EXPECT_LT(id, data->undoRedo->lastId()) << "the third stroke's state has an id never used before";
    // If an id were used again, a mask computed for the dropped stroke could pass as up to date
    // for the new one.
    EXPECT_GT(data->undoRedo->liveStateId(), usedIds.back());

    data->undo();
    EXPECT_EQ(now(), first);
}

TEST_F(StrokeStateUndo, SnapshotsShareTilesUntilTheLiveMarksChange)
{
    data->pushState(Change_Strokes);
    const DataHolderPtr stored = data->undoRedo->getPointer(0);
    const DataChannel& live = data->strokes.channelReadOnly(Channel_Indexed);
    EXPECT_TRUE(stored->strokesChannel.fastIsClone(live));
    EXPECT_TRUE(stored->maskChannel.fastIsClone(data->mask));

    data->markValue = 2;
    data->MarkCircle({100.0f, 100.0f}, 6.0f); // inside tile (1, 1) only
    const DataChannel& changed = data->strokes.channelReadOnly(Channel_Indexed);
    // Tiles are numbered row by row, so (1, 1) in a grid of 2 x 2 is 1 * 2 + 1 = 3. The disc
    // covers 94 to 106 both ways and so stays beyond the border at 64.
    EXPECT_NE(stored->strokesChannel.tile(3), changed.tile(3));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stored->strokesChannel.tile(i), changed.tile(i)) << "untouched tile " << i << " stays shared";
    EXPECT_EQ(Samples(stored->strokesChannel).count(0), 128 * 128) << "the stored state keeps the blank marks";
}

TEST_F(StrokeStateUndo, MaskComputedAfterUndoIsStoredAndRedoBringsTheNextStatesOwnMask)
{
    stroke(20, 20);
    stroke(90, 90);
    data->undo();
    computeMask(10);
    const int firstStrokeId = data->maskStateId;
    // The stateId of a stored state names the state its mask was computed for, which is how undo
    // can restore maskStateId along with the mask.
    EXPECT_EQ(data->undoRedo->getPointer(false)->stateId, firstStrokeId);

    data->redo();
    EXPECT_EQ(maskValue(), 0) << "the state after both strokes never had a mask";
    // Ids handed out are never 0, so 0 stands for a mask that was not computed.
    EXPECT_EQ(data->maskStateId, 0);

    data->undo();
    EXPECT_EQ(maskValue(), 10) << "the mask stored for the first stroke comes back";
    EXPECT_EQ(data->maskStateId, firstStrokeId);
    EXPECT_EQ(data->maskStateId, data->undoRedo->liveStateId()) << "no recomputation needed";
}

TEST_F(StrokeStateUndo, MasksComputedAtTheTopFollowTheirStates)
{
    stroke(20, 20);
    computeMask(10);
    const int idA = data->maskStateId;
    // The push inside this stroke stores mask 10 and its id together with the marks of the first
    // stroke; the first undo below brings them back.
    stroke(90, 90);
    computeMask(20);
    const int idB = data->maskStateId;
    ASSERT_NE(idA, idB);

    data->undo();
    EXPECT_EQ(maskValue(), 10);
    EXPECT_EQ(data->maskStateId, idA);
    data->undo();
    EXPECT_EQ(maskValue(), 0);
    EXPECT_EQ(data->maskStateId, 0);
    data->redo();
    data->redo();
    EXPECT_EQ(maskValue(), 20);
    EXPECT_EQ(data->maskStateId, idB);
    EXPECT_EQ(data->maskStateId, data->undoRedo->liveStateId());
}

TEST_F(StrokeStateUndo, UndoStateJumpsBringBackEverythingChangedOnTheWay)
{
    stroke(20, 20);
    computeMask(10);
    stroke(90, 90);
    stroke(100, 20);
    const Samples all = now();

    data->undoState(0);
    EXPECT_EQ(now().count(0), 128 * 128);
    EXPECT_EQ(maskValue(), 0) << "the mask changed two states up, so the jump restores it";
    EXPECT_EQ(data->maskStateId, 0);
    EXPECT_EQ(data->undoRedo->current(), 0);

    const int size = data->undoRedo->size();
    // Three strokes pushed three states and the jump down added the live one, so the last position
    // is 3 and holds the marks of all strokes.
    data->undoState(size - 1);
    EXPECT_EQ(now(), all);
    // The second and third strokes changed only the marks, so the last state still carries the
    // mask computed after the first.
    EXPECT_EQ(maskValue(), 10);

    struct Ignored {
        const char* name;
        int position;
    };
    for (const Ignored& c : {Ignored{"negative", -1}, Ignored{"past the end", size}, Ignored{"current", size - 1}}) {
        SCOPED_TRACE(c.name);
        int emissions = 0;
        auto connection = QObject::connect(data->undoRedo.get(), &StrokesUndoRedo::canUndoChanged,
                                           [&](bool) { ++emissions; });
        data->undoState(c.position);
        // The lambda refers to emissions, which ends with this pass of the loop, so a connection
        // left in place would write to a dead variable in the next pass.
        QObject::disconnect(connection);
        EXPECT_EQ(emissions, 0);
        EXPECT_EQ(data->undoRedo->current(), size - 1);
        EXPECT_EQ(now(), all);
    }
}

} // namespace
