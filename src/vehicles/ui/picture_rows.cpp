#include "vehicles/ui/picture_rows.h"

#include "vehicles/ui/click_label.h"

#include <QTimer>

namespace mobrivex {

TPictureRows::TPictureRows(int rows, const PictureRowGeometry& geometry, MakeRow makeRow,
                           QWidget* parent)
    : QWidget(parent), rows_(rows), geometry_(geometry), makeRow_(std::move(makeRow)) {
    const int bottom = std::max(geometry_.picture.bottom(), geometry_.caption.bottom());
    setMinimumSize(std::max(geometry_.picture.right(), geometry_.caption.right()) + 1,
                   rows_ > 0 ? (rows_ - 1) * RowPitch + bottom + 1 : 0);
    makeSlice();
}

void TPictureRows::makeSlice() {
    const int end = std::min(rows_, made_ + Slice);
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
    if (made_ < rows_) {
        setCursor(Qt::BusyCursor);
        QTimer::singleShot(0, this, [this] { makeSlice(); });
    } else {
        unsetCursor();
    }
}

} // namespace mobrivex
