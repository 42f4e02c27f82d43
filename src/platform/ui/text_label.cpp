#include "platform/ui/text_label.h"

#include <QFont>
#include <QHash>
#include <QStyle>
#include <QTextDocument>
#include <array>

namespace mobrivex {

namespace {

// Everything a label's measure depends on besides its kind: the text, its
// font and style, whether it shows a shortcut, its alignment and margins and
// the bounds it was given. Compared as values: making one text of them all
// cost more than a measure found with it.
struct Look {
    QString text;
    QFont font;
    const QStyle* style;
    std::array<int, 14> numbers;
    bool operator==(const Look&) const = default;
};

// Looks are told apart by their texts, then compared whole.
size_t qHash(const Look& look, size_t seed = 0) {
    return qHash(look.text, seed);
}

Look lookOf(const QLabel& label) {
    const QMargins m = label.contentsMargins();
    const QSize min = label.minimumSize();
    const QSize max = label.maximumSize();
    return {label.text(),
            label.font(),
            label.style(),
            {label.buddy() ? 1 : 0, label.wordWrap() ? 1 : 0, int(label.alignment()),
             label.margin(), label.indent(), label.frameWidth(), m.left(), m.top(), m.right(),
             m.bottom(), min.width(), min.height(), max.width(), max.height()}};
}

struct LookAtWidth {
    Look look;
    int width;
    bool operator==(const LookAtWidth&) const = default;
};

size_t qHash(const LookAtWidth& key, size_t seed = 0) {
    return qHash(key.look, seed) ^ size_t(key.width);
}

bool plainText(const QLabel& label) {
    if (label.textFormat() == Qt::RichText || label.textFormat() == Qt::MarkdownText)
        return false;
    return label.textFormat() == Qt::PlainText || !Qt::mightBeRichText(label.text());
}

} // namespace

TextLabel::TextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QSize TextLabel::sizeHint() const {
    return plainText(*this) ? hints().first : QLabel::sizeHint();
}

QSize TextLabel::minimumSizeHint() const {
    return plainText(*this) ? hints().second : QLabel::minimumSizeHint();
}

int TextLabel::heightForWidth(int width) const {
    if (!wordWrap() || !plainText(*this))
        return QLabel::heightForWidth(width);
    static QHash<LookAtWidth, int> measured;
    ensurePolished();
    const LookAtWidth key{lookOf(*this), width};
    const auto found = measured.constFind(key);
    if (found != measured.cend())
        return *found;
    const int height = QLabel::heightForWidth(width);
    measured.insert(key, height);
    return height;
}

std::pair<QSize, QSize> TextLabel::hints() const {
    static QHash<Look, std::pair<QSize, QSize>> measured;
    // The style may set the font: measures are of the polished label.
    ensurePolished();
    const Look key = lookOf(*this);
    const auto found = measured.constFind(key);
    if (found != measured.cend())
        return *found;
    const std::pair<QSize, QSize> hints{QLabel::sizeHint(), QLabel::minimumSizeHint()};
    measured.insert(key, hints);
    return hints;
}

} // namespace mobrivex
