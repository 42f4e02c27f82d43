/*
 * Builds one page of the main window. Its picture and caption are click labels that both run the
 * same open function under guardSlot, and the information texts are stacked as word-wrapped labels
 * in a column at the right. Paragraphs turns text written in lines into those paragraph strings.
 */
#include "organizer/ui/information_page.h"

#include "platform/ui/slot_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace mobrivex {

namespace {

// A label that runs its action when clicked.
class TClickLabel : public QLabel {
public:
    TClickLabel(const QString& name, std::function<void()> onClick) : onClick_(std::move(onClick)) {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The action fires only when the left button is released inside the label, so pressing and
    // then dragging off the label cancels the click. The base handler still runs in every case.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onClick_();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onClick_;
};

QFont boldFont(const QFont& base, double scale) {
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(base.pointSizeF() * scale);
    return font;
}

} // namespace

TInformationPage::TInformationPage(const Content& content, std::function<void()> open,
                                   QWidget* parent)
    : TPageForm(parent) {
    setObjectName(content.objectName);
    setWindowTitle(content.title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The picture and the caption share this one guarded lambda, so clicking either of them opens
    // the same window.
    auto clicked = [this, open] { guardSlot(this, open); };

    auto* title = new QLabel(content.title);
    title->setObjectName(QStringLiteral("LabelTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(boldFont(font(), 1.6));

    auto* picture = new TClickLabel(content.pictureName, clicked);
    picture->setPixmap(drawArtwork(content.picture, 64));
    picture->setAlignment(Qt::AlignCenter);
    auto* caption = new TClickLabel(content.captionName, clicked);
    caption->setText(content.title);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption->setFont(boldFont(font(), 1.0));
    // A fixed width makes a long title wrap under the picture instead of widening the link column.
    caption->setFixedWidth(160);
    auto* links = new QVBoxLayout;
    links->addSpacing(24);
    links->addWidget(picture, 0, Qt::AlignHCenter);
    links->addWidget(caption, 0, Qt::AlignHCenter);
    links->addStretch();

    auto* information = new QVBoxLayout;
    auto* infoTitle = new QLabel(QStringLiteral("Information"));
    infoTitle->setObjectName(QStringLiteral("LabelInformation"));
    infoTitle->setFont(boldFont(font(), 1.15));
    information->addWidget(infoTitle);
    // Labels are named LabelInfo1, LabelInfo2 and so on, counting from 1 rather than from the
    // loop's 0.
    for (int i = 0; i < content.paragraphs.size(); ++i) {
        auto* text = new QLabel(content.paragraphs.at(i));
        text->setObjectName(QStringLiteral("LabelInfo%1").arg(i + 1));
        text->setWordWrap(true);
        // The cap of about 60 average characters keeps wrapped lines short even when the window is
        // wide.
        text->setMaximumWidth(text->fontMetrics().averageCharWidth() * 60);
        information->addWidget(text);
    }
    information->addStretch();

    // Spare width is split 1 : 1 : 2. With 400 spare pixels, 100 go on each side of the link
    // column and 200 widen the information panel.
    auto* body = new QHBoxLayout;
    body->addStretch(1);
    body->addLayout(links);
    body->addStretch(1);
    body->addLayout(information, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(12);
    layout->addLayout(body, 1);
}

// Lines that are blank after trimming end a paragraph, and runs of them add no empty paragraphs.
// For example, {" a", "b ", "", " ", "c"} gives {"a b", "c"}. The last paragraph is added after
// the loop because no empty line follows it.
QStringList Paragraphs(const QStringList& lines) {
    QStringList paragraphs;
    QStringList current;
    for (const QString& line : lines) {
        const QString words = line.trimmed();
        if (!words.isEmpty()) {
            current << words;
            continue;
        }
        if (!current.isEmpty())
            paragraphs << current.join(QLatin1Char(' '));
        current.clear();
    }
    if (!current.isEmpty())
        paragraphs << current.join(QLatin1Char(' '));
    return paragraphs;
}

} // namespace mobrivex
