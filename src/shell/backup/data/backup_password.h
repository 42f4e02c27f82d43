#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QString>

namespace mobrivex {

class Database;

// The backup password travels inside a backup as GENERIC property 102,
// object 1, kept only as a salted one-way digest of the password padded with
// blanks to ten characters: "PBKDF2-SHA256:<iterations>:<salt hex>:<digest
// hex>". No password is the digest of ten blanks.

constexpr int BackupPasswordLength = 10;

// A digest with a fresh random salt. Deriving it takes a good part of a second.
QString BackupPasswordDigest(const QString& password);
// The digest of no password (ten blanks), with a fresh salt and one round:
// there is no secret to slow a guess at, and checking it costs nothing.
QString NoBackupPasswordDigest();
// Whether a stored digest is one of no password that is checked at no cost:
// false for a password's, and for an older digest of no password made with
// many rounds.
bool IsQuickNoPasswordDigest(const QString& stored);
QString BackupPasswordDigest(const QString& password, const QByteArray& salt, int iterations);
// False also for a stored text that is not a digest of this form.
bool BackupPasswordMatches(const QString& password, const QString& stored);

// At most ten letters and digits.
enum class PasswordProblem { None, IllegalCharacter, TooLong };
PasswordProblem CheckPasswordText(const QString& password);

// The stored digest; a failure when the row is missing or cannot be read.
Result<QString> ReadStoredBackupPassword(Database& db);
Result<> WriteStoredBackupPassword(Database& db, const QString& stored);
Result<> StoreBackupPassword(Database& db, const QString& password);
// Whether the password matches the database's; a failure when none can be read.
Result<bool> CheckBackupPassword(Database& db, const QString& password);

} // namespace mobrivex
