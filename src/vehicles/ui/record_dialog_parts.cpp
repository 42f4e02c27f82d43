#include "vehicles/ui/record_dialog_parts.h"

#include "entryfields/widgets/money_edit.h"
#include "entryfields/widgets/numeric_field.h"
#include "entryfields/widgets/simple_field.h"
#include "platform/ui/message_dialogs.h"
#include "vehicles/ui/dialog_fields.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace mobrivex {

namespace {

constexpr int KeyRole = Qt::UserRole;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter on the focused button presses it, not the default one: Cancel
    // with the focus must not press OK.
    button->setAutoDefault(true);
    return button;
}

namespace {

// Presses its button on Enter while the button has the focus.
class EnterPresses : public QObject {
public:
    explicit EnterPresses(QAbstractButton* button) : QObject(button), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (button_->isEnabled())
                    button_->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton* button_;
};

} // namespace

void PressOnEnter(QAbstractButton* button) {
    button->installEventFilter(new EnterPresses(button));
}

QToolButton* NewRefreshButton(QWidget* parent, const QString& name, const QString& hint,
                              const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(button->style()->standardIcon(QStyle::SP_BrowserReload));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::TabFocus);
    PressOnEnter(button);
    return button;
}

TMoneyEdit* NewMoneyEdit(QWidget* parent, const QString& name) {
    auto* edit = new TMoneyEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    // Room for "$9,999,999.99".
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("$9,999,999.99")) +
                          16);
    return edit;
}

Money MoneyOf(const TMoneyEdit& edit) {
    return Money::fromDouble(edit.GetValue()).roundedToCents();
}

void ShowMoney(TMoneyEdit& edit, Money amount) {
    edit.SetValue(amount.toDouble());
}

TFldSimpleField* NewDecimalField(QWidget* parent, const QString& name, int decimals,
                                 int maxLength) {
    auto* field = new TFldSimpleField(parent);
    field->setObjectName(name);
    field->SetDataType(sftReal);
    field->Model().SetDecimalPlaces(decimals);
    field->SetMaxLength(maxLength);
    field->Model().SetSoftValidation(true);
    field->ClearWindowText();
    return field;
}

DecimalEntry ReadDecimalEntry(TFldSimpleField& field) {
    if (field.IsEmpty())
        return {};
    const double value = field.GetAsFloat();
    return {value, field.Model().lastError() == 0};
}

TFldSimpleField* NewTextField(QWidget* parent, const QString& name, int maxLength) {
    auto* field = new TFldSimpleField(parent);
    field->setObjectName(name);
    field->SetDataType(sftString);
    field->SetMaxLength(maxLength);
    return field;
}

TFldCustomNumericField* NewResultField(QWidget* parent, const QString& name, const QString& mask,
                                       bool real) {
    auto* field = new TFldNumericField(parent);
    field->setObjectName(name);
    field->SetDataType(real ? nftReal : nftLongInt);
    field->SetPictureMask(mask);
    MakeReadOnly(field);
    field->SetUninitialized(true);
    return field;
}

QLabel* NewPageTitle(QWidget* parent, const QString& text) {
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("LabelPageTitle"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    return title;
}

namespace {

// Sets a column's alignment once for all its cells rather than on every row.
class RecordCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void alignRight(const QList<int>& columns) { rightColumns_ = columns; }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (rightColumns_.contains(index.column()))
            option->displayAlignment = Right;
    }

private:
    QList<int> rightColumns_;
};

} // namespace

QTreeWidget* NewRecordList(QWidget* parent, const QString& name, const QStringList& columns,
                           std::function<void(int column)> onHeaderClick) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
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

void AlignColumnsRight(QTreeWidget* list, const QList<int>& columns) {
    for (int column : columns)
        list->headerItem()->setTextAlignment(column, Right);
    if (auto* cells = dynamic_cast<RecordCellDelegate*>(list->itemDelegate()))
        cells->alignRight(columns);
}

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

    // The width of the widest text of the column in the rows.
    int widest(const QList<RecordRowTexts>& rows, int column) {
        struct Candidate {
            qreal estimate;
            const QString* text;
        };
        std::vector<Candidate> candidates;
        std::unordered_set<quint64> shapes;
        for (const RecordRowTexts& row : rows) {
            if (column >= row.texts.size())
                continue;
            const QString& text = row.texts.at(column);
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

// The width a column needs: its heading's, or its widest text's, measured
// straight from the fonts (asking the view would lay out every row's text).
int fitColumns(QTreeWidget* list, const QList<RecordRowTexts>& rows) {
    const QFontMetrics headerFont = list->header()->fontMetrics();
    const int itemMargin = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int headerMargin = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
    int total = 0;
    std::optional<ColumnTexts> texts;
    if (!rows.isEmpty())
        texts.emplace(list);
    for (int column = 0; column < list->columnCount(); ++column) {
        if (list->isColumnHidden(column))
            continue;
        const int heading =
            headerFont.horizontalAdvance(list->headerItem()->text(column)) + headerMargin;
        const int widest = texts ? texts->widest(rows, column) + itemMargin : 0;
        list->setColumnWidth(column, std::max(heading, widest));
        total += std::max(heading, widest);
    }
    return total;
}

} // namespace

int ShowRecordRows(QTreeWidget* list, const QList<RecordRowTexts>& rows) {
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const RecordRowTexts& row : rows) {
        auto* item = new QTreeWidgetItem(row.texts);
        item->setData(0, KeyRole, row.key);
        items << item;
    }
    list->addTopLevelItems(items);
    return fitColumns(list, rows);
}

void WidenToColumns(QTreeWidget* list, int columnsWidth) {
    int width = columnsWidth + 2 * list->frameWidth() +
                list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    if (const QScreen* screen = list->screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    if (width > list->minimumWidth())
        list->setMinimumWidth(width);
}

int SelectedRecordKey(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, KeyRole).toInt();
}

void RemoveSelectedRow(QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty())
        delete selected.first();
}

RecordListKeyAction RecordListKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Delete)
        return RecordListKeyAction::Delete;
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
        (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return RecordListKeyAction::Edit;
    return RecordListKeyAction::None;
}

void RefuseEntry(QWidget* field, const QString& message) {
    showWarning(message);
    if (field)
        field->setFocus();
}

} // namespace mobrivex
