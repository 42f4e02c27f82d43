#include "organizer/ui/internet_resources_page.h"

#include "organizer/ui/internet_resources_dialog.h"
#include "platform/ui/slot_guard.h"
#include "shell/ui/artwork.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <functional>

namespace mobrivex {

namespace {

const QString Title = QStringLiteral("Internet Vehicle Information Resources");

const QStringList InformationLines = {
    QStringLiteral("The Internet Vehicle Information Resources book contains links to "),
    QStringLiteral("Internet Web sites that contain useful information related to vehicles."),
    QStringLiteral("Via these links, you can access the Web sites if you have a browser, and"),
    QStringLiteral("access to the Internet.  The Web sites can be organized into folders for"),
    QStringLiteral("easy access.  To view the links or to browse web sites, just double click"),
    QStringLiteral("on the file."),
    QString(),
    QStringLiteral("You can also add your own favorite vehicle related Web sites to the"),
    QStringLiteral("resource book."),
};

// A label that runs its action when clicked.
class TClickLabel : public QLabel {
public:
    TClickLabel(const QString& name, std::function<void()> onClick) : onClick_(std::move(onClick)) {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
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

TFormInternetInfoResources::TFormInternetInfoResources(Database& db, QWidget* parent)
    : TPageForm(parent), db_(db) {
    setObjectName(QStringLiteral("FormInternetInfoResources"));
    setWindowTitle(Title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);

    auto open = [this] { guardSlot(this, [this] { OpenInternetResources(); }); };

    auto* title = new QLabel(Title);
    title->setObjectName(QStringLiteral("LabelTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(boldFont(font(), 1.6));

    auto* icon = new TClickLabel(QStringLiteral("ImageIIR"), open);
    icon->setPixmap(drawArtwork(Artwork::Internet, 64));
    icon->setAlignment(Qt::AlignCenter);
    auto* caption = new TClickLabel(QStringLiteral("LabelIIR"), open);
    caption->setText(Title);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption->setFont(boldFont(font(), 1.0));
    caption->setFixedWidth(160);
    auto* links = new QVBoxLayout;
    links->addSpacing(24);
    links->addWidget(icon, 0, Qt::AlignHCenter);
    links->addWidget(caption, 0, Qt::AlignHCenter);
    links->addStretch();

    auto* infoTitle = new QLabel(QStringLiteral("Information"));
    infoTitle->setObjectName(QStringLiteral("LabelInformation"));
    infoTitle->setFont(boldFont(font(), 1.15));
    auto* info = new QPlainTextEdit(InformationLines.join(QLatin1Char('\n')));
    info->setObjectName(QStringLiteral("MemoInformation"));
    info->setReadOnly(true);
    info->setFrameShape(QFrame::NoFrame);
    info->setLineWrapMode(QPlainTextEdit::NoWrap);
    info->setFocusPolicy(Qt::NoFocus);
    info->setMinimumWidth(info->fontMetrics().horizontalAdvance(InformationLines.at(4)) + 24);
    auto* information = new QVBoxLayout;
    information->addWidget(infoTitle);
    information->addWidget(info, 1);

    auto* body = new QHBoxLayout;
    body->addStretch(1);
    body->addLayout(links);
    body->addStretch(1);
    body->addLayout(information);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(12);
    layout->addLayout(body, 1);
}

void TFormInternetInfoResources::OpenInternetResources() {
    mobrivex::OpenInternetResources(db_, this);
}

} // namespace mobrivex
