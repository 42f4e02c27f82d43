/*
 * Implements caret descriptions and their use by fields. TFldCaret stores a description and calls
 * its subscribers after each setter unless notifying_ is off. TFldSingleCaret subscribes to one
 * description, resizes it to its cell through ShapeCaretToCell, keeps the resulting offsets, and
 * reports through OnChange. TFldCaretPair holds an insert and an overwrite description and
 * activates one of them according to the mode.
 */
#include "entryfields/widgets/carets.h"

#include "platform/core/scope_guard.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>

namespace mobrivex {

void TFldCaret::SetAlign(TFldCaretAlign align) {
    align_ = align;
    changed();
}

void TFldCaret::SetBitmap(const QImage& bitmap) {
    if (bitmap.isNull())
        return;
    bitmap_ = bitmap.copy();
    changed();
}

void TFldCaret::SetBitmapHotSpotX(int x) {
    hotSpotX_ = x;
    changed();
}

void TFldCaret::SetBitmapHotSpotY(int y) {
    hotSpotY_ = y;
    changed();
}

void TFldCaret::SetBlinkTime(int milliseconds) {
    blinkTime_ = std::max(0, milliseconds);
    changed();
}

void TFldCaret::SetCaretHeight(int height) {
    if (height < 1)
        return;
    height_ = height;
    changed();
}

void TFldCaret::SetCaretWidth(int width) {
    if (width < 1)
        return;
    width_ = width;
    changed();
}

void TFldCaret::SetIsGray(bool on) {
    isGray_ = on;
    changed();
}

void TFldCaret::SetShape(TFldCaretShape shape) {
    shape_ = shape;
    {
        // The shape's own settings make one change, told once below.
        const ScopeExit tellAgain([this, notifying = notifying_] { notifying_ = notifying; });
        notifying_ = false;
        applyShape();
    }
    changed();
}

// Block and half-block set only the alignment, because their sizes come from the cell in
// ShapeCaretToCell. Since the size setters ignore values below 1, a null bitmap leaves the size
// unchanged.
void TFldCaret::applyShape() {
    switch (shape_) {
    case TFldCaretShape::csBlock:
        align_ = TFldCaretAlign::caLeft;
        break;
    case TFldCaretShape::csHalfBlock:
        align_ = TFldCaretAlign::caBottom;
        break;
    case TFldCaretShape::csVertLine:
        align_ = TFldCaretAlign::caLeft;
        width_ = 2;
        break;
    case TFldCaretShape::csHorzLine:
        align_ = TFldCaretAlign::caBottom;
        height_ = 2;
        break;
    case TFldCaretShape::csBitmap:
        SetCaretHeight(bitmap_.height());
        SetCaretWidth(bitmap_.width());
        break;
    case TFldCaretShape::csCustom:
        break;
    }
}

int TFldCaret::Subscribe(std::function<void()> onChange) {
    // Ids start at 1 and are never reused, so unsubscribing a stale id removes nothing.
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(onChange));
    return id;
}

void TFldCaret::Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& listener) { return listener.first == id; });
}

void TFldCaret::changed() {
    // While notifying_ is off, a change is dropped rather than postponed.
    if (!notifying_)
        return;
    const auto listeners = listeners_; // a listener may unsubscribe
    for (const auto& listener : listeners)
        listener.second();
}

FldCaretOffsets ShapeCaretToCell(TFldCaret& caret, int cellWidth, int cellHeight) {
    // Notification is off while sizing because this runs from a subscriber's callback. Each setter
    // would otherwise notify that subscriber and trigger another round of shaping. Afterwards
    // notification is switched on, not restored to its earlier state.
    caret.SetNotifying(false);
    switch (caret.Shape()) {
    case TFldCaretShape::csBlock:
        caret.SetCaretHeight(cellHeight);
        caret.SetCaretWidth(cellWidth);
        break;
    case TFldCaretShape::csHalfBlock:
        caret.SetCaretHeight(cellHeight / 2);
        caret.SetCaretWidth(cellWidth);
        break;
    case TFldCaretShape::csVertLine:
        caret.SetCaretHeight(cellHeight);
        break;
    case TFldCaretShape::csHorzLine:
        caret.SetCaretWidth(cellWidth);
        break;
    case TFldCaretShape::csCustom:
    case TFldCaretShape::csBitmap:
        break;
    }
    caret.SetNotifying(true);
    // For example, a half block in an 8x16 cell becomes 8x8 and is bottom-aligned. The spare space
    // is 0 by 8, giving offsets (0, 8).
    const int spareWidth = cellWidth - caret.CaretWidth();
    const int spareHeight = cellHeight - caret.CaretHeight();
    FldCaretOffsets offsets;
    switch (caret.Align()) {
    case TFldCaretAlign::caLeft:
        offsets = {0, spareHeight / 2};
        break;
    case TFldCaretAlign::caTop:
        offsets = {spareWidth / 2, 0};
        break;
    case TFldCaretAlign::caRight:
        offsets = {spareWidth, spareHeight / 2};
        break;
    case TFldCaretAlign::caBottom:
        offsets = {spareWidth / 2, spareHeight};
        break;
    case TFldCaretAlign::caCenter:
        offsets = {spareWidth / 2, spareHeight / 2};
        break;
    }
    if (caret.Shape() == TFldCaretShape::csBitmap) {
        // The hot spot is subtracted so that the bitmap's hot spot, not its corner, lands on the
        // aligned point.
        offsets.horizontal -= caret.BitmapHotSpotX();
        offsets.vertical -= caret.BitmapHotSpotY();
    }
    return offsets;
}

TFldSingleCaret::TFldSingleCaret() = default;

TFldSingleCaret::~TFldSingleCaret() {
    // Unsubscribing keeps the shared description from calling into a destroyed caret.
    if (caret_)
        caret_->Unsubscribe(subscription_);
}

void TFldSingleCaret::SetCaret(std::shared_ptr<TFldCaret> caret) {
    // The old description is released before the new one is subscribed. Shaping with a null caret
    // returns early without notifying.
    if (caret_)
        caret_->Unsubscribe(subscription_);
    caret_ = std::move(caret);
    if (caret_)
        subscription_ = caret_->Subscribe([this] { CaretTypeHasChanged(); });
    CaretTypeHasChanged();
}

void TFldSingleCaret::SetCellHeight(int height) {
    if (height < 1 || height == cellHeight_)
        return;
    cellHeight_ = height;
    CaretTypeHasChanged();
}

void TFldSingleCaret::SetCellWidth(int width) {
    if (width < 1 || width == cellWidth_)
        return;
    cellWidth_ = width;
    CaretTypeHasChanged();
}

void TFldSingleCaret::SetLinked(bool on) {
    if (linked_ == on)
        return;
    linked_ = on;
    notify();
}

void TFldSingleCaret::SetVisible(bool on) {
    if (visible_ == on)
        return;
    visible_ = on;
    notify();
}

void TFldSingleCaret::SetPosition(int x, int y) {
    // Any negative coordinate becomes NotPlaced. A position change is reported only while the
    // caret is linked.
    x = x < 0 ? NotPlaced : x;
    y = y < 0 ? NotPlaced : y;
    if (x == x_ && y == y_)
        return;
    x_ = x;
    y_ = y;
    if (linked_)
        notify();
}

bool TFldSingleCaret::Showing() const {
    return linked_ && visible_ && caret_ && x_ != NotPlaced && y_ != NotPlaced;
}

QRect TFldSingleCaret::Rect() const {
    if (!caret_ || x_ == NotPlaced || y_ == NotPlaced)
        return {};
    return {x_ + offsets_.horizontal, y_ + offsets_.vertical, caret_->CaretWidth(),
            caret_->CaretHeight()};
}

int TFldSingleCaret::BlinkInterval() const {
    // With no blink time set, the caret uses half the system's cursor flash time; for example,
    // 1000 gives 500.
    if (caret_ && caret_->BlinkTime() > 0)
        return caret_->BlinkTime();
    return QGuiApplication::styleHints()->cursorFlashTime() / 2;
}

void TFldSingleCaret::CaretTypeHasChanged() {
    if (!caret_)
        return;
    offsets_ = ShapeCaretToCell(*caret_, cellWidth_, cellHeight_);
    notify();
}

void TFldSingleCaret::notify() {
    if (OnChange)
        OnChange();
}

TFldCaretPair::TFldCaretPair()
    : caretIns_(std::make_shared<TFldCaret>()), caretOvr_(std::make_shared<TFldCaret>()) {
    // Only the overwrite caret is given a shape here. The insert caret keeps the default vertical
    // line, and the pair starts in insert mode.
    caretOvr_->SetShape(TFldCaretShape::csBlock);
    SetCaret(caretIns_);
}

void TFldCaretPair::SetInsertMode(bool on) {
    insertMode_ = on;
    // There is no equality check, so setting the same mode still re-shapes and notifies through
    // SetCaret.
    SetCaret(on ? caretIns_ : caretOvr_);
}

void TFldCaretPair::SetCaretIns(std::shared_ptr<TFldCaret> caret) {
    // A null description is ignored. A new one takes effect at once only if its mode is the active
    // one.
    if (!caret)
        return;
    caretIns_ = std::move(caret);
    if (insertMode_)
        SetCaret(caretIns_);
}

void TFldCaretPair::SetCaretOvr(std::shared_ptr<TFldCaret> caret) {
    if (!caret)
        return;
    caretOvr_ = std::move(caret);
    if (!insertMode_)
        SetCaret(caretOvr_);
}

} // namespace mobrivex
