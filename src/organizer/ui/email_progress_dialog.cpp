#include "organizer/ui/email_progress_dialog.h"

#include "platform/ui/default_button.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrivex {

TDlgEMProg::TDlgEMProg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DlgEMProg"));
    setWindowTitle(QStringLiteral("Sending To-Do List"));

    auto* wait = new QLabel(QStringLiteral("Please wait while your to-do list is being sent ...."));
    LabelMsg = new QLabel;
    LabelMsg->setObjectName(QStringLiteral("LabelMsg"));
    // It quotes the server's replies: as received, never as markup.
    LabelMsg->setTextFormat(Qt::PlainText);
    LabelMsg->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    LabelMsg->setWordWrap(true);
    LabelMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelMsg->setMargin(4);
    // Room for the longest message, so the dialog keeps its size.
    LabelMsg->setMinimumSize(LabelMsg->fontMetrics().averageCharWidth() * 52,
                             LabelMsg->fontMetrics().lineSpacing() * 6 + 10);

    ButtonOK = new QPushButton(QStringLiteral("&OK"));
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    makeDialogDefault(ButtonOK);
    ButtonOK->setEnabled(false);
    ButtonCancel = new QPushButton(QStringLiteral("&Cancel"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wait);
    layout->addWidget(LabelMsg, 1);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

void TDlgEMProg::ShowMailStatus(const QString& text, bool okEnabled, bool cancelEnabled) {
    LabelMsg->setText(text);
    fitMessage();
    ButtonOK->setEnabled(okEnabled);
    ButtonCancel->setEnabled(cancelEnabled);
    // The enabled button takes Enter: OK once the outcome is known.
    if (okEnabled)
        ButtonOK->setFocus();
}

// A refusal that quotes the server's own words may need more lines than the
// room kept for the program's messages: the dialog grows to show it whole.
void TDlgEMProg::fitMessage() {
    layout()->activate();
    const int missing = LabelMsg->heightForWidth(LabelMsg->width()) - LabelMsg->height();
    if (missing > 0)
        setFixedHeight(height() + missing);
}

} // namespace mobrivex
