#include "platform/ui/text_label.h"

#include <QHash>
#include <QStyle>
#include <QTextDocument>

namespace mobrivex {

namespace {

// Everything a label's measure depends on besides its kind: the text, its
// font and style, whether it shows a shortcut, its alignment and margins and
// the bounds it was given.
QString measureKey(const QLabel& label) {
    const QMargins m = label.contentsMargins();
    const QSize min = label.minimumSize();
    const QSize max = label.maximumSize();
    const QList<int> numbers = {label.buddy() ? 1 : 0,
                                label.wordWrap() ? 1 : 0,
                                int(label.alignment()),
                                label.margin(),
                                label.indent(),
                                label.frameWidth(),
                                m.left(),
                                m.top(),
                                m.right(),
                                m.bottom(),
                                min.width(),
                                min.height(),
                                max.width(),
                                max.height()};
    QString key = label.text() + QChar(0x1f) + label.font().key() + QChar(0x1f) +
                  QString::number(reinterpret_cast<quintptr>(label.style()), 16);
    for (const int n : numbers)
        key += QChar(0x1f) + QString::number(n);
    return key;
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
    static QHash<QString, int> measured;
    ensurePolished();
    const QString key = measureKey(*this) + QChar(0x1f) + QString::number(width);
    const auto found = measured.constFind(key);
    if (found != measured.cend())
        return *found;
    const int height = QLabel::heightForWidth(width);
    measured.insert(key, height);
    return height;
}

std::pair<QSize, QSize> TextLabel::hints() const {
    static QHash<QString, std::pair<QSize, QSize>> measured;
    // The style may set the font: measures are of the polished label.
    ensurePolished();
    const QString key = measureKey(*this);
    const auto found = measured.constFind(key);
    if (found != measured.cend())
        return *found;
    const std::pair<QSize, QSize> hints{QLabel::sizeHint(), QLabel::minimumSizeHint()};
    measured.insert(key, hints);
    return hints;
}

} // namespace mobrivex
