#pragma once

#include <QImage>
#include <QRect>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace mobrivex {

enum class TFldCaretAlign : unsigned char { caLeft, caTop, caRight, caBottom, caCenter };
enum class TFldCaretShape : unsigned char {
    csBlock,
    csHalfBlock,
    csVertLine,
    csHorzLine,
    csCustom,
    csBitmap
};

// What a caret looks like. Fields may share one description; it lives as
// long as one of them holds it.
class TFldCaret {
public:
    TFldCaret() = default;
    TFldCaret(const TFldCaret&) = delete;
    TFldCaret& operator=(const TFldCaret&) = delete;

    TFldCaretAlign Align() const { return align_; }
    void SetAlign(TFldCaretAlign align);
    const QImage& Bitmap() const { return bitmap_; }
    // A copy of the image is kept; an empty image is ignored.
    void SetBitmap(const QImage& bitmap);
    int BitmapHotSpotX() const { return hotSpotX_; }
    void SetBitmapHotSpotX(int x);
    int BitmapHotSpotY() const { return hotSpotY_; }
    void SetBitmapHotSpotY(int y);
    // Milliseconds; 0 blinks at the system's rate.
    int BlinkTime() const { return blinkTime_; }
    void SetBlinkTime(int milliseconds);
    // Sizes below 1 are ignored.
    int CaretHeight() const { return height_; }
    void SetCaretHeight(int height);
    int CaretWidth() const { return width_; }
    void SetCaretWidth(int width);
    bool IsGray() const { return isGray_; }
    void SetIsGray(bool on);
    TFldCaretShape Shape() const { return shape_; }
    // A shape brings its alignment (and for lines their thickness).
    void SetShape(TFldCaretShape shape);

    // The carets in use follow their description's changes.
    int Subscribe(std::function<void()> onChange);
    void Unsubscribe(int id);
    // Changes made while detached notify no one.
    void SetNotifying(bool on) { notifying_ = on; }

private:
    void changed();
    // The alignment (and a line's thickness, a bitmap's size) that the shape brings.
    void applyShape();

    TFldCaretAlign align_ = TFldCaretAlign::caLeft;
    QImage bitmap_;
    int hotSpotX_ = 0;
    int hotSpotY_ = 0;
    int blinkTime_ = 0;
    int height_ = 10;
    int width_ = 2;
    bool isGray_ = false;
    TFldCaretShape shape_ = TFldCaretShape::csVertLine;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
    bool notifying_ = true;
};

// Where the offsets of a caret put it in its cell.
struct FldCaretOffsets {
    int horizontal = 0;
    int vertical = 0;
    friend bool operator==(const FldCaretOffsets&, const FldCaretOffsets&) = default;
};
// The shape sizes the description from the cell, then the alignment gives
// the offsets (a bitmap's hot spot subtracted).
FldCaretOffsets ShapeCaretToCell(TFldCaret& caret, int cellWidth, int cellHeight);

// One caret description tied to one field: its cell (the character under
// it), its position and whether it is shown. The field paints it.
class TFldSingleCaret {
public:
    static constexpr int NotPlaced = INT_MAX;

    TFldSingleCaret();
    virtual ~TFldSingleCaret();
    TFldSingleCaret(const TFldSingleCaret&) = delete;
    TFldSingleCaret& operator=(const TFldSingleCaret&) = delete;

    const std::shared_ptr<TFldCaret>& Caret() const { return caret_; }
    void SetCaret(std::shared_ptr<TFldCaret> caret);
    int CellHeight() const { return cellHeight_; }
    void SetCellHeight(int height);
    int CellWidth() const { return cellWidth_; }
    void SetCellWidth(int width);
    // Linked while the field has the focus.
    bool Linked() const { return linked_; }
    void SetLinked(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    // A negative coordinate is not placed.
    void SetPosition(int x, int y);
    int X() const { return x_; }
    int Y() const { return y_; }
    FldCaretOffsets Offsets() const { return offsets_; }

    // Linked, visible and placed.
    bool Showing() const;
    // The caret's rectangle in the field.
    QRect Rect() const;
    // The blink half-period in milliseconds; 0 does not blink.
    int BlinkInterval() const;

    // The field repaints.
    std::function<void()> OnChange;

protected:
    // The description or the cell changed: the caret is made again.
    void CaretTypeHasChanged();

private:
    void notify();

    std::shared_ptr<TFldCaret> caret_;
    int subscription_ = 0;
    int cellHeight_ = 1;
    int cellWidth_ = 1;
    bool linked_ = false;
    int x_ = NotPlaced;
    int y_ = NotPlaced;
    bool visible_ = false;
    FldCaretOffsets offsets_;
};

// The insert caret and the overwrite caret of a field, switched with its mode.
class TFldCaretPair : public TFldSingleCaret {
public:
    // The insert caret a vertical line, the overwrite caret a block.
    TFldCaretPair();

    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool on);
    const std::shared_ptr<TFldCaret>& CaretIns() const { return caretIns_; }
    void SetCaretIns(std::shared_ptr<TFldCaret> caret);
    const std::shared_ptr<TFldCaret>& CaretOvr() const { return caretOvr_; }
    void SetCaretOvr(std::shared_ptr<TFldCaret> caret);

private:
    bool insertMode_ = true;
    std::shared_ptr<TFldCaret> caretIns_;
    std::shared_ptr<TFldCaret> caretOvr_;
};

} // namespace mobrivex
