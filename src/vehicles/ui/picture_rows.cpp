#include "vehicles/ui/picture_rows.h"

#include "vehicles/ui/click_label.h"

#include <QPaintEvent>
#include <QTimer>

namespace mobrivex {

TPictureRows::TPictureRows(int rows, const PictureRowGeometry& geometry, MakeRow makeRow,
                           QWidget* parent)
    : QWidget(parent), rows_(rows), geometry_(geometry), makeRow_(std::move(makeRow)),
      wanted_(std::min(rows, Slice)) {
    const int bottom = std::max(geometry_.picture.bottom(), geometry_.caption.bottom());
    setMinimumSize(std::max(geometry_.picture.right(), geometry_.caption.right()) + 1,
                   rows_ > 0 ? (rows_ - 1) * RowPitch + bottom + 1 : 0);
    makeSlice();
}

void TPictureRows::makeSlice() {
    const int end = std::min(wanted_, made_ + Slice);
    for (; made_ < end; ++made_) {
        const auto [picture, caption] = makeRow_(made_);
        const QPoint row(0, made_ * RowPitch);
        for (const auto& [part, at] :
             {std::pair{static_cast<QWidget*>(picture), geometry_.picture},
              std::pair{static_cast<QWidget*>(caption), geometry_.caption}}) {
            part->setParent(this);
            part->setGeometry(at.translated(row));
            part->show();
        }
    }
    if (made_ < wanted_) {
        queueSlice();
    } else {
        unsetCursor();
    }
}

void TPictureRows::queueSlice() {
    if (queued_)
        return;
    queued_ = true;
    setCursor(Qt::BusyCursor);
    QTimer::singleShot(0, this, [this] {
        queued_ = false;
        makeSlice();
    });
}

// A part of the column comes into view (a scroll, a larger window) within
// half a slice of the last row wanted: its rows, and a slice beyond for the
// next scroll, are made from the next turn on.
void TPictureRows::paintEvent(QPaintEvent* event) {
    const int shown = event->rect().bottom() / RowPitch + 1;
    if (wanted_ < rows_ && shown > wanted_ - Slice / 2) {
        wanted_ = std::min(rows_, std::max(wanted_, shown) + Slice);
        queueSlice();
    }
    QWidget::paintEvent(event);
}

} // namespace mobrivex
