/*
 * Builds a small form for a description, a URL and a note. For a folder the URL row is disabled
 * and starts empty, and address() then returns an empty string. OK checks the required fields in
 * order, the description and then the URL when enabled, and accepts only when each passes; the
 * getters trim what was typed.
 */
#include "organizer/ui/edit_url_dialog.h"

#include "organizer/ui/resource_dialog_parts.h"
#include "platform/ui/field_length.h"
#include "platform/ui/input_check_messages.h"
#include "shell/data/date_helpers.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace mobrivex {

TDlgEditURL::TDlgEditURL(bool isWebSite, const QString& description, const QString& address,
                         const QStringList& note, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DlgEditURL"));
    setWindowTitle(isWebSite ? QStringLiteral("Editing Web Site Address")
                             : QStringLiteral("Editing Folder Name"));

    EditDesc = new QLineEdit(description);
    EditDesc->setObjectName(QStringLiteral("EditDesc"));
    setFieldLength(EditDesc, MaxResourceTextLength);
    // A folder's address is dropped at once, so the disabled field never shows text.
    EditURL = new QLineEdit(isWebSite ? address : QString());
    EditURL->setObjectName(QStringLiteral("EditURL"));
    setFieldLength(EditURL, MaxResourceTextLength);
    LabelURL = new QLabel(QStringLiteral("&URL:"));
    LabelURL->setObjectName(QStringLiteral("LabelURL"));
    LabelURL->setBuddy(EditURL);
    LabelURL->setEnabled(isWebSite);
    EditURL->setEnabled(isWebSite);
    // The note lines are joined with newlines and read back through NoteOfMemo.
    MemoNote = new QPlainTextEdit(note.join(QLatin1Char('\n')));
    MemoNote->setObjectName(QStringLiteral("MemoNote"));
    // Tab moves focus on instead of typing a tab into the note.
    MemoNote->setTabChangesFocus(true);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Description:"), EditDesc);
    fields->addRow(LabelURL, EditURL);
    fields->addRow(QStringLiteral("&Note:"), MemoNote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(OkCancelRow(*this, [this] { ButtonOKClick(); }));
    FixDialogSize(*this, QSize(420, 260));
}

QString TDlgEditURL::description() const {
    return TrimSpaces(EditDesc->text());
}

QString TDlgEditURL::address() const {
    // Tests isEnabled, since isWebSite is not kept; both come from the same flag.
    return EditURL->isEnabled() ? TrimSpaces(EditURL->text()) : QString();
}

QStringList TDlgEditURL::note() const {
    return NoteOfMemo(*MemoNote);
}

bool TDlgEditURL::checkRequired(QLineEdit* edit, const QString& message) {
    if (!TrimSpaces(edit->text()).isEmpty())
        return true;
    // A field of spaces only is emptied before the message, and the result of passCheck decides
    // whether OK goes on.
    edit->clear();
    return passCheck(message, false, edit);
}

void TDlgEditURL::ButtonOKClick() {
    // The first failing check stops OK, so at most one message shows per click.
    if (!checkRequired(EditDesc, QStringLiteral("Please enter a description.  It is required.")))
        return;
    if (EditURL->isEnabled() &&
        !checkRequired(EditURL,
                       QStringLiteral("Please enter a URL (web site address).  It is required.")))
        return;
    accept();
}

} // namespace mobrivex
