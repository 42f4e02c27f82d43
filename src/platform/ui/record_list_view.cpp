#include "platform/ui/record_list_view.h"

#include "platform/ui/record_list_model.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mobrivex {

namespace {

// What is kept for the run per font, as a device shows it in a style: a
// program's lists use a few fonts, so finding one's table compares fonts, not
// their keys, which cost more to make than most measures.
template <typename Table> Table& KeptFor(const QFont& font, const QWidget* widget) {
    struct Kept {
        QFont font;
        int dpi;
        const QStyle* style;
        Table table;
    };
    static std::deque<Kept> kept; // a table stays where it is
    const int dpi = widget->logicalDpiY();
    const QStyle* style = widget->style();
    for (Kept& k : kept) {
        if (k.dpi == dpi && k.style == style && k.font == font)
            return k.table;
    }
    return kept.emplace_back(Kept{font, dpi, style, Table{}}).table;
}

// The advances of a font's digits and Latin letters and signs, each measured
// when first met and kept for the run: every list of every dialog shares
// its font, and measuring a character costs more than a row.
class CharacterAdvances {
public:
    CharacterAdvances() { advances_.fill(-1); }

    // The table of the list's font, its digits measured when it is made.
    static CharacterAdvances& of(const QFontMetricsF& font, const QWidget* list) {
        CharacterAdvances& table = KeptFor<CharacterAdvances>(list->font(), list);
        if (table.digitAdvance_ == 0) {
            for (char d = '0'; d <= '9'; ++d) {
                const qreal advance = table.advanceOf(font, QLatin1Char(d).unicode());
                if (advance > table.digitAdvance_) {
                    table.digitAdvance_ = advance;
                    table.widestDigit_ = QLatin1Char(d);
                }
            }
        }
        return table;
    }

    static bool cached(char16_t unit) { return unit < TableSize; }
    qreal advanceOf(const QFontMetricsF& font, char16_t unit) {
        qreal& advance = advances_[unit];
        if (advance < 0)
            advance = font.horizontalAdvance(QChar(unit));
        return advance;
    }
    qreal digitAdvance() const { return digitAdvance_; }
    QChar widestDigit() const { return widestDigit_; }

private:
    static constexpr std::size_t TableSize = 0x250; // Latin letters and signs
    std::array<qreal, TableSize> advances_;
    qreal digitAdvance_ = 0;
    QChar widestDigit_ = QLatin1Char('0');
};

// The widths of a column's texts without measuring each of them: measuring
// costs more than reading the row. A text is first estimated from the
// advances of its characters, its digits at the widest digit's, so the dates
// or amounts of one shape ("12/31/24", "$1,234.50") are one shape; each shape
// is measured once, widest estimate first, until no shape left could be
// wider than the widest measured.
class ColumnTexts {
public:
    explicit ColumnTexts(const QWidget* list)
        : font_(list->font(), list), advances_(CharacterAdvances::of(font_, list)) {}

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
                estimate += advances_.digitAdvance();
            else if (CharacterAdvances::cached(unit))
                estimate += advances_.advanceOf(font_, unit);
            else
                estimate = std::numeric_limits<qreal>::infinity();
        }
        return {key, estimate};
    }

    QString withWidestDigits(QString text) const {
        for (QChar& c : text) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                c = advances_.widestDigit();
        }
        return text;
    }

    QFontMetricsF font_;
    CharacterAdvances& advances_;
};

// A measure kept for the run in its kind's table for the font, taken when
// first asked. Past a bound the others are taken each time, so a run of
// distinct texts cannot grow a table without end.
template <typename Table, typename Measure>
auto KeptMeasure(const QFont& font, const QWidget* widget, const QString& key, Measure measure) {
    constexpr qsizetype MostKept = 1024;
    Table& kept = KeptFor<Table>(font, widget);
    if (const auto found = kept.constFind(key); found != kept.cend())
        return *found;
    const auto value = measure();
    if (kept.size() < MostKept)
        kept.insert(key, value);
    return value;
}

struct CellSizes : QHash<QString, QSize> {};
struct HeadingSizes : QHash<QString, QSize> {};
struct HeadingWidths : QHash<QString, int> {};

// A cell's size as the list's delegate gives it, kept for the run by all it
// depends on: the list lays its rows out from its first row's cells each time
// it is filled, polished or shown, and each answer lays the text out again.
// A cell that wraps or shows an icon or a check is measured each time.
class RecordCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (!plainText(cell))
            return QStyledItemDelegate::sizeHint(option, index);
        const QString key = cell.text + QChar(0x1f) + QString::number(int(cell.features));
        return KeptMeasure<CellSizes>(cell.font, cell.widget, key, [&] {
            return QStyledItemDelegate::sizeHint(option, index);
        });
    }

    // A one-line text that fits its cell is drawn as the style draws it, from
    // a layout kept for the run: laying a text out costs more than drawing it,
    // and a list draws the same texts each time it is painted. The cell's
    // background and frame are the style's own.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget* widget = cell.widget;
        if (!plainText(cell) || cell.text.isEmpty() ||
            (cell.state & (QStyle::State_HasFocus | QStyle::State_Editing)))
            return QStyledItemDelegate::paint(painter, option, index);
        const QString text = std::exchange(cell.text, QString());
        const QStyle* style = widget->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget)
                                   .adjusted(margin, 0, -margin, 0);
        const QTextLayout* laidOut = oneLineLayout(text, cell, textRect.width());
        if (!laidOut)
            return QStyledItemDelegate::paint(painter, option, index);
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        painter->save();
        painter->setClipRect(cell.rect);
        painter->setPen(textColour(cell));
        const QRect lines = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment,
                                                laidOut->boundingRect().size().toSize(), textRect);
        laidOut->draw(painter, QPointF(textRect.x(), lines.top()));
        painter->restore();
    }

private:
    // A cell of text alone, in a list: one whose measure and drawing are
    // kept. One that wraps or shows an icon or a check is left to the style.
    static bool plainText(const QStyleOptionViewItem& cell) {
        constexpr auto styleOnly = QStyleOptionViewItem::WrapText |
                                   QStyleOptionViewItem::HasDecoration |
                                   QStyleOptionViewItem::HasCheckIndicator;
        return cell.widget && !(cell.features & styleOnly);
    }

    struct LaidOutTexts : std::unordered_map<QString, std::unique_ptr<QTextLayout>> {};

    // The text laid out in one line of the width as the style lays it out;
    // none when it takes more lines or does not fit (the style elides it).
    static const QTextLayout* oneLineLayout(const QString& text, const QStyleOptionViewItem& cell,
                                            int width) {
        constexpr std::size_t MostKept = 2048;
        LaidOutTexts& kept = KeptFor<LaidOutTexts>(cell.font, cell.widget);
        const QString key = text + QChar(0x1f) + QString::number(width) + QChar(0x1f) +
                            QString::number(int(cell.displayAlignment)) + QChar(0x1f) +
                            QString::number(int(cell.direction));
        if (const auto found = kept.find(key); found != kept.end())
            return found->second.get();
        if (kept.size() >= MostKept)
            return nullptr; // past the bound, the style lays each text out
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::ManualWrap);
        wrapping.setTextDirection(cell.direction);
        wrapping.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
        auto layout = std::make_unique<QTextLayout>(text, cell.font);
        layout->setTextOption(wrapping);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, 0));
        }
        layout->endLayout();
        if (layout->lineCount() != 1 || layout->lineAt(0).naturalTextWidth() > width)
            layout.reset();
        return kept.emplace(key, std::move(layout)).first->second.get();
    }

    // The pen the style draws a cell's text with.
    static QColor textColour(const QStyleOptionViewItem& cell) {
        QPalette::ColorGroup group =
            cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
            group = QPalette::Inactive;
        return cell.palette.color(group, cell.state & QStyle::State_Selected
                                             ? QPalette::HighlightedText
                                             : QPalette::Text);
    }
};

// The lists' heading row, as a tree view's own. A section's size from its
// heading is kept for the run by all it depends on: the list asks it again
// each time it is filled, sorted or shown, and each answer lays the heading
// out again. A heading with its own size, font or icon is measured each time.
class RecordListHeader : public QHeaderView {
public:
    explicit RecordListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setStretchLastSection(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        const QAbstractItemModel* headings = model();
        const auto given = [&](Qt::ItemDataRole role) {
            return headings->headerData(logicalIndex, orientation(), role).isValid();
        };
        if (!headings || given(Qt::SizeHintRole) || given(Qt::FontRole) ||
            given(Qt::DecorationRole))
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        ensurePolished();
        const QString key =
            headings->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() +
            QChar(0x1f) + QString::number(int(orientation())) + QChar(0x1f) +
            QString::number(isSortIndicatorShown() ? 1 : 0);
        return KeptMeasure<HeadingSizes>(font(), this, key, [&] {
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        });
    }
};

// A heading's width in its row's font, kept for the run: a list's few
// headings are measured each time it is filled.
int headingWidth(const QHeaderView* header, const QString& heading) {
    return KeptMeasure<HeadingWidths>(header->font(), header, heading, [&] {
        return header->fontMetrics().horizontalAdvance(heading);
    });
}

// Fits a list's columns when it is next shown, for a list filled while its
// page is hidden: its texts are measured when the user turns to it, not
// while the dialog opens.
class FitWhenShown : public QObject {
public:
    static constexpr QLatin1StringView Name{"FitColumnsWhenShown"};

    explicit FitWhenShown(QTreeView* list) : QObject(list), list_(list) {
        setObjectName(Name);
        list->installEventFilter(this);
    }
    static FitWhenShown& of(QTreeView* list) {
        if (auto* fit = list->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly))
            return *static_cast<FitWhenShown*>(fit);
        return *new FitWhenShown(list);
    }

    bool pending = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && pending) {
            pending = false;
            FitRecordColumns(list_);
        }
        return false;
    }

private:
    QTreeView* list_;
};

} // namespace

QTreeView* NewRecordListView(QWidget* parent, const QString& name, RecordListModel* model,
                             std::function<void(int column)> onHeaderClick) {
    auto* list = new QTreeView(parent);
    list->setObjectName(name);
    list->setHeader(new RecordListHeader(list));
    model->setParent(list);
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setItemDelegate(new RecordCellDelegate(list));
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
            headingWidth(list->header(),
                         model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
            headerMargin;
        const int widest = texts ? texts->widest(model->widthTexts(column)) + itemMargin : 0;
        const int width = std::max({heading, widest, model->minimumWidth(column)});
        list->setColumnWidth(column, width);
        total += width;
    }
    return total;
}

void FitRecordColumnsWhenShown(QTreeView* list) {
    FitWhenShown& fit = FitWhenShown::of(list);
    fit.pending = !list->isVisibleTo(list->window());
    if (!fit.pending)
        FitRecordColumns(list);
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
