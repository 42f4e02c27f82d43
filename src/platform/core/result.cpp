/*
 * Builds the messages users see for database failures. causeText maps a failure kind to a cause
 * sentence, and databaseFailureText puts that cause after "Attempt to <action> failed." and the
 * likely-cause label. databaseFailure and failureWithText wrap the result in a Failure that keeps
 * the database's own message as the detail and keeps the kind. A Missing failure skips the cause
 * and appends its detail straight to the text instead.
 */
#include "platform/core/result.h"

namespace mobrivex {

namespace {

// The two spaces on each side join the cause to the sentence before it.
const QString LikelyCause = QStringLiteral("  Likely cause of problem:  ");

// A failure whose own words say what is missing is told with those words
// in place of a likely cause.
bool toldInOwnWords(FailureKind kind) {
    return kind == FailureKind::Missing;
}

Failure withOwnWords(const QString& text, const Failure& cause) {
    // With text "Attempt to save failed." and detail "D", the result text is "Attempt to save
    // failed.  D"; the detail and kind are kept as they are.
    return Failure{text + QStringLiteral("  ") + cause.detail, cause.detail, cause.kind};
}

QString actionFailedText(const QString& action) {
    return QStringLiteral("Attempt to ") + action + QStringLiteral(" failed.");
}

} // namespace

// Missing and Other give an empty string, and each caller decides how to fall back.
QString causeText(FailureKind kind, const QString& folder) {
    switch (kind) {
    case FailureKind::InUse:
        return QStringLiteral("The database in ") + folder +
               QStringLiteral(" is in use by another program");
    case FailureKind::DiskFull:
        return QStringLiteral("The disk that holds ") + folder + QStringLiteral(" is full");
    case FailureKind::DiskIO:
        return QStringLiteral("The disk that holds ") + folder +
               QStringLiteral(" gave a read or write error");
    case FailureKind::ReadOnly:
        return QStringLiteral("The data folder ") + folder +
               QStringLiteral(" cannot be written to");
    case FailureKind::Damaged:
        return QStringLiteral("Files corruption in ") + folder;
    case FailureKind::Unfinished:
        return QStringLiteral("The database in ") + folder +
               QStringLiteral(" holds a write that another program did not finish");
    case FailureKind::KeysUsedUp:
        return QStringLiteral("A table of the database in ") + folder +
               QStringLiteral(" has given out its last record number");
    case FailureKind::Closed:
        return QStringLiteral("The database in ") + folder +
               QStringLiteral(" is closed while its files are replaced");
    case FailureKind::Missing:
    case FailureKind::Other:
        break;
    }
    return QString();
}

QString databaseFailureText(const QString& action, const QString& folder) {
    // Without a kind, the cause always reads as files corruption.
    return databaseFailureText(action, folder, FailureKind::Damaged);
}

QString databaseFailureText(const QString& action, const QString& folder, FailureKind kind) {
    const QString cause = causeText(kind, folder);
    // With action "save", folder "/d" and kind Other, the cause is empty and falls back, giving
    // "Attempt to save failed.  Likely cause of problem:  Files corruption in /d.".
    return actionFailedText(action) + LikelyCause +
           (cause.isEmpty() ? causeText(FailureKind::Damaged, folder) : cause) +
           QStringLiteral(".");
}

QString databaseFailureText(const QString& action, const QString& folder,
                            const EDatabaseError& error) {
    return databaseFailureText(action, folder, error.kind());
}

Failure databaseFailure(const QString& folder, const QString& action, const EDatabaseError& error) {
    if (toldInOwnWords(error.kind()))
        return withOwnWords(actionFailedText(action), Failure{{}, error.message(), error.kind()});
    return Failure{databaseFailureText(action, folder, error), error.message(), error.kind()};
}

Failure databaseFailure(const Database& db, const QString& action, const EDatabaseError& error) {
    return databaseFailure(db.folder(), action, error);
}

Failure databaseFailure(const Database& db, const QString& action, const Failure& cause) {
    if (toldInOwnWords(cause.kind))
        return withOwnWords(actionFailedText(action), cause);
    // The cause's own text is dropped; only its detail and kind reach the new Failure.
    return Failure{databaseFailureText(action, db.folder(), cause.kind), cause.detail, cause.kind};
}

Failure failureWithText(const Database& db, const QString& text, const Failure& cause) {
    if (toldInOwnWords(cause.kind))
        return withOwnWords(text, cause);
    const QString named = causeText(cause.kind, db.folder());
    // Unlike databaseFailureText, there is no corruption fallback here: when a kind names no
    // cause, the given text stands alone.
    return Failure{named.isEmpty() ? text : text + LikelyCause + named + QStringLiteral("."),
                   cause.detail, cause.kind};
}

Failure failureWithText(const Database& db, const QString& text, const EDatabaseError& error) {
    // Only the error's message and kind are used, so the empty text never shows.
    return failureWithText(db, text, Failure{QString(), error.message(), error.kind()});
}

} // namespace mobrivex
