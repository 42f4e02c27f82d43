#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace mobrivex {

// Edits the description, the address and the note of a web site, or the
// name of a folder.
class TDlgEditURL : public QDialog {
    Q_OBJECT
public:
    TDlgEditURL(bool isWebSite, const QString& description, const QString& address,
                const QStringList& note, QWidget* parent = nullptr);

    // What the user confirmed: trimmed texts, the note from its first line
    // that is not blank; no address for a folder.
    QString description() const;
    QString address() const;
    QStringList note() const;

private:
    void ButtonOKClick();
    bool checkRequired(QLineEdit* edit, const QString& message);

    QLineEdit* EditDesc = nullptr;
    QLabel* LabelURL = nullptr;
    QLineEdit* EditURL = nullptr;
    QPlainTextEdit* MemoNote = nullptr;
};

} // namespace mobrivex
