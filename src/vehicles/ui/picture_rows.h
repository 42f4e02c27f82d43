#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <utility>

namespace mobrivex {

class TClickLabel;

// Where a row's picture and caption stand in the row, which is RowPitch high.
struct PictureRowGeometry {
    QRect picture;
    QRect caption;
};

// The column of picture links of the car list and the policies page, for a
// scroll box to hold: one row per record, its picture and caption at a fixed
// pitch, so no layout weighs every row again when one is added. A household
// may have thousands of records: the first slice of rows is made at once,
// and the others as a scroll brings them near, a slice per turn of the event
// loop, so the page shows at once, the window answers, and leaving the page
// frees only the rows that were seen. The column is its full height from the
// start and shows the busy cursor while rows are being made.
class TPictureRows : public QWidget {
    Q_OBJECT
public:
    static constexpr int RowPitch = 70;
    // The rows made in one turn, a few tens of milliseconds' work, and made
    // ahead of those in view.
    static constexpr int Slice = 200;

    // Makes the picture and the caption of a row, named, filled and connected;
    // this column places them.
    using MakeRow = std::function<std::pair<TClickLabel*, TClickLabel*>(int row)>;

    TPictureRows(int rows, const PictureRowGeometry& geometry, MakeRow makeRow,
                 QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void makeSlice();
    void queueSlice();

    const int rows_;
    const PictureRowGeometry geometry_;
    const MakeRow makeRow_;
    int made_ = 0;
    int wanted_;          // the rows to make: those seen and a slice beyond
    bool queued_ = false; // a slice waits for the next turn
};

} // namespace mobrivex
