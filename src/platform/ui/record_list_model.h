#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace mobrivex {

// One column of a record list: its heading, how a row shows in it and where
// its texts sit.
template <typename Row> struct ListColumn {
    QString title;
    std::function<QString(const Row&)> text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Rows of one shape show texts of one width (dates, amounts of as many
    // digits), so the column's width is found from one text per shape. Without
    // it, every row's text counts (free text, which costs nothing to show).
    std::function<quint64(const Row&)> shape = {};
    // The least width, where a form keeps its old one.
    int minimumWidth = 0;
    // A shape no other is wider than, where there is one: once a row shows
    // it, the rows after it are not looked at.
    std::optional<quint64> widestShape = std::nullopt;
    // The rows whose text shows struck through, where some do.
    std::function<bool(const Row&)> struckOut = {};
};

// The shape of a number's text: its digits and its sign.
inline quint64 numberShape(qint64 value) {
    quint64 shape = value < 0 ? 1 : 0;
    for (qint64 rest = value; rest != 0; rest /= 10)
        shape += 2;
    return shape;
}
// The shape of a date's text: whether its month and its day take two digits.
inline quint64 dateShape(const QDate& date) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // one conversion for both
    return date.isValid() ? 1 + (month >= 10 ? 2 : 0) + (day >= 10 ? 4 : 0) : 0;
}
// A date whose month and day both take two digits: no date's text is wider.
inline constexpr quint64 WidestDateShape = 1 + 2 + 4;

// The record lists' model: rows held as records, shown through a table of
// columns. A cell's text is made when a view asks for it, so a long list
// costs no more to open than the rows on screen. Each row's key is under
// KeyRole in every column. The rows come in the order they are given: a list
// sorts by asking its records again in the new order.
class RecordListModel : public QAbstractTableModel {
public:
    static constexpr int KeyRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    virtual int keyAt(int row) const = 0;
    // The row holding the key; -1 with none.
    int rowOfKey(int key) const;
    // The column's texts that may be its widest: one per shape.
    virtual QStringList widthTexts(int column) const = 0;
    virtual void removeRecord(int row) = 0;
    virtual int minimumWidth(int column) const = 0;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

template <typename Row> class RecordList final : public RecordListModel {
public:
    RecordList(QList<ListColumn<Row>> columns, std::function<int(const Row&)> key,
               QObject* parent = nullptr)
        : RecordListModel(parent), columns_(std::move(columns)), key_(std::move(key)) {}

    // The rows in place of the list's.
    void setRows(QList<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const QList<Row>& rows() const { return rows_; }
    const Row& row(int row) const { return rows_.at(row); }
    // One row in place of the list's, shown again.
    void setRow(int row, Row value) {
        rows_[row] = std::move(value);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void removeRecord(int row) override {
        beginRemoveRows({}, row, row);
        rows_.removeAt(row);
        endRemoveRows();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return columns_.at(index.column()).text(rows_.at(index.row()));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(columns_.at(index.column()).alignment);
        case Qt::FontRole:
            return struckOutFont(columns_.at(index.column()), rows_.at(index.row()));
        case KeyRole:
            return key_(rows_.at(index.row()));
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
            return {};
        if (role == Qt::DisplayRole)
            return columns_.at(section).title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(columns_.at(section).alignment);
        return {};
    }
    // Columns and rows in place of the list's, for a list whose columns
    // the user chooses.
    void setColumns(QList<ListColumn<Row>> columns, QList<Row> rows) {
        beginResetModel();
        columns_ = std::move(columns);
        rows_ = std::move(rows);
        endResetModel();
    }
    // A heading that changes with the units the program shows.
    void setTitle(int column, const QString& title) {
        columns_[column].title = title;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    int keyAt(int row) const override { return key_(rows_.at(row)); }
    int minimumWidth(int column) const override { return columns_.at(column).minimumWidth; }
    QStringList widthTexts(int column) const override {
        const ListColumn<Row>& c = columns_.at(column);
        QStringList texts;
        if (!c.shape) {
            // Rows that share one stored text (a log's few shops) give it
            // once. Texts are told apart by the address of their characters,
            // which costs less than hashing them; each text given stays in
            // `texts`, so its address cannot be reused by a later one.
            std::unordered_set<const QChar*> given;
            for (const Row& row : rows_) {
                QString text = c.text(row);
                if (given.insert(text.constData()).second)
                    texts << std::move(text);
            }
            return texts;
        }
        // A column has a handful of shapes: looking along them costs less
        // than hashing each row's.
        std::vector<quint64> shapes;
        for (const Row& row : rows_) {
            const quint64 shape = c.shape(row);
            if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) {
                shapes.push_back(shape);
                texts << c.text(row);
                if (shape == c.widestShape)
                    break;
            }
        }
        return texts;
    }

private:
    // Only the strike-out, so the cell keeps the list's own font.
    static QVariant struckOutFont(const ListColumn<Row>& column, const Row& row) {
        if (!column.struckOut || !column.struckOut(row))
            return {};
        QFont font;
        font.setStrikeOut(true);
        return font;
    }

    QList<ListColumn<Row>> columns_;
    std::function<int(const Row&)> key_;
    QList<Row> rows_;
};

} // namespace mobrivex
