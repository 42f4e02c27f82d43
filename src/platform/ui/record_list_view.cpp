#include "platform/ui/record_list_view.h"

#include "platform/ui/record_list_model.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace mobrivex {

namespace {

// The widths of a column's texts without measuring each of them: measuring
// costs more than reading the row. A text is first estimated from the
// advances of its characters, its digits at the widest digit's, so the dates
// or amounts of one shape ("12/31/24", "$1,234.50") are one shape; each shape
// is measured once, widest estimate first, until no shape left could be
// wider than the widest measured.
class ColumnTexts {
public:
    explicit ColumnTexts(const QWidget* list) : font_(list->font(), list) {
        for (char d = '0'; d <= '9'; ++d) {
            const qreal advance = font_.horizontalAdvance(QLatin1Char(d));
            if (advance > digitAdvance_) {
                digitAdvance_ = advance;
                widestDigit_ = QLatin1Char(d);
            }
        }
    }

    // The width of the widest of the texts.
    int widest(const QStringList& texts) {
        struct Candidate {
            qreal estimate;
            const QString* text;
        };
        std::vector<Candidate> candidates;
        std::unordered_set<quint64> shapes;
        for (const QString& text : texts) {
            const auto [shape, estimate] = shapeOf(text);
            if (shapes.insert(shape).second)
                candidates.push_back({estimate, &text});
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.estimate > b.estimate; });
        qreal widest = 0;
        for (const Candidate& c : candidates) {
            // The estimate may miss the measure by kerning: a pixel is left for it.
            if (c.estimate + 1 < widest)
                break;
            widest = std::max(widest, font_.horizontalAdvance(withWidestDigits(*c.text)));
        }
        return static_cast<int>(std::ceil(widest));
    }

private:
    // The shape's key (its characters, each digit as one) and its estimated
    // width; a character outside the cached ones makes the text its own
    // shape, measured whatever its estimate.
    std::pair<quint64, qreal> shapeOf(const QString& text) {
        quint64 key = 14695981039346656037ULL; // FNV-1a
        qreal estimate = 0;
        for (const QChar c : text) {
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            const char16_t unit = digit ? u'0' : c.unicode();
            key = (key ^ unit) * 1099511628211ULL;
            if (digit)
                estimate += digitAdvance_;
            else if (unit < advances_.size())
                estimate += advanceOf(unit);
            else
                estimate = std::numeric_limits<qreal>::infinity();
        }
        return {key, estimate};
    }

    qreal advanceOf(char16_t unit) {
        qreal& advance = advances_[unit];
        if (advance < 0)
            advance = font_.horizontalAdvance(QChar(unit));
        return advance;
    }

    QString withWidestDigits(QString text) const {
        for (QChar& c : text) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                c = widestDigit_;
        }
        return text;
    }

    QFontMetricsF font_;
    qreal digitAdvance_ = 0;
    QChar widestDigit_ = QLatin1Char('0');
    std::array<qreal, 0x250> advances_ = filledWith(-1); // Latin letters and signs
    static std::array<qreal, 0x250> filledWith(qreal value) {
        std::array<qreal, 0x250> a;
        a.fill(value);
        return a;
    }
};

} // namespace

QTreeView* NewRecordListView(QWidget* parent, const QString& name, RecordListModel* model,
                             std::function<void(int column)> onHeaderClick) {
    auto* list = new QTreeView(parent);
    list->setObjectName(name);
    model->setParent(list);
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(true);
    list->header()->setSectionsMovable(false);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [onHeaderClick = std::move(onHeaderClick)](int column) {
                         if (onHeaderClick)
                             onHeaderClick(column);
                     });
    return list;
}

int FitRecordColumns(QTreeView* list) {
    const auto* model = static_cast<const RecordListModel*>(list->model());
    const QFontMetrics headerFont = list->header()->fontMetrics();
    const int itemMargin = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int headerMargin = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
    int total = 0;
    std::optional<ColumnTexts> texts;
    if (model->rowCount() > 0)
        texts.emplace(list);
    for (int column = 0; column < model->columnCount(); ++column) {
        // A hidden column takes no room; one that stretches takes what is left.
        if (list->isColumnHidden(column) ||
            list->header()->sectionResizeMode(column) == QHeaderView::Stretch)
            continue;
        const int heading =
            headerFont.horizontalAdvance(
                model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
            headerMargin;
        const int widest = texts ? texts->widest(model->widthTexts(column)) + itemMargin : 0;
        const int width = std::max({heading, widest, model->minimumWidth(column)});
        list->setColumnWidth(column, width);
        total += width;
    }
    return total;
}

void WidenToColumns(QAbstractItemView* list, int columnsWidth) {
    int width = columnsWidth + 2 * list->frameWidth() +
                list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    if (const QScreen* screen = list->screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    if (width > list->minimumWidth())
        list->setMinimumWidth(width);
}

int SelectedRecordKey(const QAbstractItemView* list) {
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().data(RecordListModel::KeyRole).toInt();
}

void RemoveSelectedRecord(QAbstractItemView* list) {
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (!selected.isEmpty())
        static_cast<RecordListModel*>(list->model())->removeRecord(selected.first().row());
}

RecordListKeyAction RecordListKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Delete)
        return RecordListKeyAction::Delete;
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
        (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return RecordListKeyAction::Edit;
    return RecordListKeyAction::None;
}

} // namespace mobrivex
