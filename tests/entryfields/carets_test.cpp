/*
 * Checks how a caret description is sized and placed inside a character cell, and how a caret pair
 * switches between its insert and overwrite descriptions. TFldCaret holds the shape, size,
 * alignment and bitmap. TFldSingleCaret and TFldCaretPair hold it through a shared_ptr, apply
 * their cell size to it, and add its offsets to the set position to give Rect. Several fields can
 * share one description, and a change to it reaches a holder that still keeps it.
 */
#include "entryfields/widgets/carets.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Builds a shareable description with only its shape set, for tests that hand the same caret to
// more than one field.
std::shared_ptr<TFldCaret> describe(TFldCaretShape shape) {
    auto caret = std::make_shared<TFldCaret>();
    caret->SetShape(shape);
    return caret;
}

} // namespace

TEST(Carets, ShapeAndAlignmentPlaceTheCaretInItsCell) {
    using S = TFldCaretShape;
    using A = TFldCaretAlign;
    struct Case {
        S shape;
        std::optional<A> align;
        int cellWidth;
        int cellHeight;
        int width;
        int height;
        // Offsets are horizontal, then vertical. For the fixed shapes, width and height follow the
        // cell, so the 4x6 size set below shows only for csCustom.
        FldCaretOffsets offsets;
    } cases[] = {
        {S::csVertLine, {}, 8, 16, 2, 16, {0, 0}},
        {S::csBlock, {}, 8, 16, 8, 16, {0, 0}},
        {S::csHalfBlock, {}, 8, 15, 8, 7, {0, 8}},
        {S::csHorzLine, {}, 8, 16, 8, 2, {0, 14}},
        {S::csCustom, A::caLeft, 9, 16, 4, 6, {0, 5}},
        {S::csCustom, A::caTop, 9, 16, 4, 6, {2, 0}},
        {S::csCustom, A::caRight, 9, 16, 4, 6, {5, 5}},
        {S::csCustom, A::caBottom, 9, 16, 4, 6, {2, 10}},
        {S::csCustom, A::caCenter, 9, 16, 4, 6, {2, 5}},
        {S::csCustom, A::caCenter, 3, 5, 4, 6, {0, 0}}, // halves truncated towards zero
    };
    // Worked cases: csHalfBlock in a 15-high cell gets 15/2 = 7 rows at offset 15 - 7 = 8. A
    // centred 4x6 csCustom in a 9x16 cell sits at ((9-4)/2, (16-6)/2) = (2, 5). In a 3x5 cell,
    // (3-4)/2 and (5-6)/2 both become 0.
    for (const Case& c : cases) {
        auto caret = std::make_shared<TFldCaret>();
        caret->SetCaretWidth(4);
        caret->SetCaretHeight(6);
        caret->SetShape(c.shape);
        if (c.align)
            caret->SetAlign(*c.align);
        TFldSingleCaret single;
        single.SetCaret(caret);
        single.SetCellWidth(c.cellWidth);
        single.SetCellHeight(c.cellHeight);
        // The label holds the shape and alignment numbers, with an unset alignment counted as
        // caLeft, so a failure names its case.
        const std::string label =
            std::to_string(int(c.shape)) + "/" + std::to_string(int(c.align.value_or(A::caLeft)));
        EXPECT_EQ(caret->CaretWidth(), c.width) << label;
        EXPECT_EQ(caret->CaretHeight(), c.height) << label;
        EXPECT_EQ(single.Offsets(), c.offsets) << label;
        single.SetPosition(10, 3);
        // Rect is the position plus the offsets, with the caret's own width and height.
        EXPECT_EQ(single.Rect(),
                  QRect(10 + c.offsets.horizontal, 3 + c.offsets.vertical, c.width, c.height))
            << label;
    }
}

TEST(Carets, ABitmapCaretTakesItsSizeAndHotSpot) {
    QImage image(3, 5, QImage::Format_Mono);
    image.fill(1);
    auto caret = std::make_shared<TFldCaret>();
    caret->SetBitmap(image);
    caret->SetShape(TFldCaretShape::csBitmap);
    caret->SetBitmapHotSpotX(1);
    caret->SetBitmapHotSpotY(2);
    TFldSingleCaret single;
    single.SetCaret(caret);
    single.SetCellWidth(8);
    single.SetCellHeight(16);
    EXPECT_EQ(caret->CaretWidth(), 3);
    EXPECT_EQ(caret->CaretHeight(), 5);
    // With hot spot (1, 2) on the 3x5 image, the expected offsets in the 8x16 cell are (-1, 3).
    EXPECT_EQ(single.Offsets(), (FldCaretOffsets{-1, 3}));
    caret->SetBitmap(QImage()); // ignored
    EXPECT_FALSE(caret->Bitmap().isNull());
}

TEST(Carets, ThePairFollowsTheInsertMode) {
    TFldCaretPair pair;
    int changes = 0;
    pair.OnChange = [&] { ++changes; };
    pair.SetCellWidth(7);
    pair.SetCellHeight(16);
    // A new pair starts in insert mode, and its insert caret is a vertical line.
    EXPECT_EQ(pair.Caret(), pair.CaretIns());
    EXPECT_EQ(pair.Caret()->Shape(), TFldCaretShape::csVertLine);
    pair.SetInsertMode(false);
    EXPECT_EQ(pair.Caret(), pair.CaretOvr());
    EXPECT_EQ(pair.Rect().size(), QSize(0, 0)); // not placed yet
    pair.SetPosition(4, 2);
    EXPECT_EQ(pair.Rect(), QRect(4, 2, 7, 16)); // the block fills the cell
    // Showing needs the pair to be both linked and visible, and neither has been set yet.
    EXPECT_FALSE(pair.Showing());
    pair.SetLinked(true);
    pair.SetVisible(true);
    EXPECT_TRUE(pair.Showing());
    // A change of the description in use shows at once.
    const int before = changes;
    pair.CaretOvr()->SetShape(TFldCaretShape::csHalfBlock);
    EXPECT_GT(changes, before);
    // A half block in a 16-high cell is 8 rows at offset 8, so its top is 2 + 8 = 10.
    EXPECT_EQ(pair.Rect(), QRect(4, 10, 7, 8));
    pair.SetInsertMode(true);
    // Back in insert mode, the 2-wide vertical line spans the whole 16-high cell at the same
    // position.
    EXPECT_EQ(pair.Rect(), QRect(4, 2, 2, 16));
}

TEST(Carets, ASharedDescriptionOutlivesOneOfItsFields) {
    auto shared = describe(TFldCaretShape::csHorzLine);
    auto second = std::make_unique<TFldCaretPair>();
    second->SetCaretIns(shared);
    // This count includes the local pointer and the second pair's copy. The inner pair raises it
    // and gives the count back when it is destroyed.
    const long withOne = shared.use_count();
    {
        TFldCaretPair first;
        first.SetCaretIns(shared);
        EXPECT_GT(shared.use_count(), withOne);
    }
    EXPECT_EQ(shared.use_count(), withOne);
    shared->SetCaretHeight(3); // still notifies the field that holds it
    second->SetCellWidth(6);
    // A horizontal line takes its width from the cell, which is 6 here.
    EXPECT_EQ(second->Caret()->CaretWidth(), 6);
    shared->SetCaretWidth(0);
    // Asking for width 0 leaves the width of 6 that was taken from the cell.
    EXPECT_EQ(shared->CaretWidth(), 6);
}
