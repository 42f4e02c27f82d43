/*
 * Builds the fixed-width About dialog: one centred column of logo, product name, version, subtitle
 * and wrapped notice above a single OK button. ShowAbout runs it modally.
 */
#include "shell/ui/about_dialog.h"

#include "shell/data/program_state.h"
#include "shell/ui/artwork.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

TDlgAbout::TDlgAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DlgAbout"));
    setWindowTitle(QStringLiteral("About Mobrivex"));
    auto* layout = new QVBoxLayout(this);
    auto* logo = new QLabel;
    logo->setPixmap(drawArtwork(Artwork::Logo, 64));
    logo->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(ProductName);
    QFont f = name->font();
    f.setBold(true);
    // The name is bold and four points larger than the other labels.
    f.setPointSize(f.pointSize() + 4);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Version ") + ProductVersion);
    version->setObjectName(QStringLiteral("LabelVersion"));
    auto* subtitle = new QLabel(ProductSubtitle);
    subtitle->setObjectName(QStringLiteral("LabelSubtitle"));
    auto* notice = new QLabel(ProductNotice);
    notice->setObjectName(QStringLiteral("LabelNotice"));
    notice->setWordWrap(true);
    // The loop centres every label, so the logo's and the name's own centring above is done a
    // second time here.
    for (QLabel* l : {logo, name, version, subtitle, notice}) {
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The notice wraps within this fixed 360-pixel width.
    setFixedWidth(360);
}

void ShowAbout() {
    // The dialog has no parent and runs with exec, so the call returns only once OK or closing
    // dismisses it.
    TDlgAbout dialog;
    dialog.exec();
}

} // namespace mobrivex
