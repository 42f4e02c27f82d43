/*
 * Turns a backup password into a salted PBKDF2-SHA256 digest stored as colon-joined text, checks a
 * typed password against such text, and reads or writes that text in the database's generic string
 * store. Making and checking a digest both go through derive, so the padding, hash and key length
 * always match. The round count lives inside the stored text, so matching reads it back and bounds
 * it before deriving.
 */
#include "shell/backup/data/backup_password.h"

#include "platform/core/database.h"
#include "shell/data/shared_stores.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace mobrivex {

namespace {

const QString Scheme = QStringLiteral("PBKDF2-SHA256");
constexpr int Iterations = 100000;
constexpr int NoPasswordIterations = 1;
// A digest read from a backup names its own count; a huge one would hang the check.
constexpr int MostIterations = 10000000;
constexpr int SaltBytes = 16;
constexpr int DigestBytes = 32;
constexpr int PasswordObject = 1;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    // The password is padded with blanks but not cut: "ab" is derived from "ab" plus eight blanks,
    // and an empty password from ten blanks.
    const QString padded = password.leftJustified(BackupPasswordLength, QLatin1Char(' '));
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, padded.toUtf8(), salt,
                                              iterations, DigestBytes);
}

// Compares every byte, so the time taken does not tell how much matched.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

bool isAsciiLetterOrDigit(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

QByteArray freshSalt() {
    // Sixteen bytes, filled as four 32-bit words from the system generator.
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          SaltBytes / sizeof(quint32));
    return salt;
}

} // namespace

QString BackupPasswordDigest(const QString& password) {
    return BackupPasswordDigest(password, freshSalt(), Iterations);
}

QString NoBackupPasswordDigest() {
    return BackupPasswordDigest(QString(), freshSalt(), NoPasswordIterations);
}

bool IsQuickNoPasswordDigest(const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char(':'));
    // A round count of 1 is not enough on its own: the text must also be a well-formed digest that
    // matches no password.
    return parts.size() == 4 && parts.at(1) == QString::number(NoPasswordIterations) &&
           BackupPasswordMatches(QString(), stored);
}

QString BackupPasswordDigest(const QString& password, const QByteArray& salt, int iterations) {
    // With 16 salt bytes and 32 digest bytes this gives, for example, "PBKDF2-SHA256:100000:" then
    // 32 hex digits, a colon and 64 hex digits.
    return QStringList{Scheme, QString::number(iterations), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(derive(password, salt, iterations).toHex())}
        .join(QLatin1Char(':'));
}

bool BackupPasswordMatches(const QString& password, const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char(':'));
    if (parts.size() != 4 || parts.at(0) != Scheme)
        return false;
    bool isNumber = false;
    const int iterations = parts.at(1).toInt(&isNumber);
    // Counts outside 1 to MostIterations are refused before any deriving, so stored text cannot
    // force a long computation.
    if (!isNumber || iterations < 1 || iterations > MostIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray digest = QByteArray::fromHex(parts.at(3).toLatin1());
    // A digest that does not decode to exactly 32 bytes can never match.
    if (salt.isEmpty() || digest.size() != DigestBytes)
        return false;
    return sameBytes(derive(password, salt, iterations), digest);
}

PasswordProblem CheckPasswordText(const QString& password) {
    for (QChar c : password) {
        if (!isAsciiLetterOrDigit(c))
            return PasswordProblem::IllegalCharacter;
    }
    // Characters are checked first, so a long text holding a symbol reports IllegalCharacter
    // rather than TooLong.
    return password.size() > BackupPasswordLength ? PasswordProblem::TooLong
                                                  : PasswordProblem::None;
}

Result<QString> ReadStoredBackupPassword(Database& db) {
    const Result<std::optional<QString>> read =
        ReadGenericStringById(db, BackupPasswordProperty, PasswordObject);
    if (!read)
        return read.failure();
    // A missing row counts as a failure, with no engine detail attached.
    if (!read.value())
        return Failure{databaseFailureText(QStringLiteral("read the backup password"), db.folder()),
                       {}};
    return *read.value();
}

Result<> WriteStoredBackupPassword(Database& db, const QString& stored) {
    return WriteGenericString(db, BackupPasswordProperty, PasswordObject, stored);
}

Result<> StoreBackupPassword(Database& db, const QString& password) {
    // Each store derives with a new salt and the full 100000 rounds.
    return WriteStoredBackupPassword(db, BackupPasswordDigest(password));
}

Result<bool> CheckBackupPassword(Database& db, const QString& password) {
    const Result<QString> stored = ReadStoredBackupPassword(db);
    if (!stored)
        return stored.failure();
    // Only a read failure is passed on; a digest that is malformed or does not match gives false.
    return BackupPasswordMatches(password, stored.value());
}

} // namespace mobrivex
