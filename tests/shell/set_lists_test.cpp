// The backup log, its grouping onto disks, and the backup password's digest.
#include "shell/backup/data/backup_password.h"
#include "shell/backup/data/set_lists.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// The expected failure text for the Folder medium, both when the files and reserve exceed the free
// space and when the free space is given as -1.
const QString NoRoom =
    QStringLiteral("Your disk does not have enough space for backing up your database.");
// The expected failure text on the Disks medium when any one file is larger than the disk
// capacity, even if earlier files fit.
const QString TooLarge =
    QStringLiteral("The size of a single file in your database has exceeded the floppy capacity. "
                   "Please use hard drive to back it up.");

// Names the files f1, f2 and so on in the order of the sizes, so each case's expected groups can
// name files by position; an empty list gives no files.
QList<BackupFile> filesOfSizes(const QList<qint64>& sizes) {
    QList<BackupFile> files;
    for (qsizetype i = 0; i < sizes.size(); ++i)
        files.append({QStringLiteral("f%1").arg(i + 1), sizes.at(i)});
    return files;
}

} // namespace

// Each case either expects exact groups or exact failure text. Worked example for three disks: 700
// fills disk one, 700 + 200 = 900 fits disk two, and 900 + 700 would pass 1000, so f4 starts disk
// three.
TEST(SetLists, GroupsFilesOntoDisksAndIntoFolders) {
    struct Case {
        const char* what;
        QList<qint64> sizes;
        qint64 capacity;
        // The reserve case keeps 60 bytes on the first disk only, so 950 no longer fits in 940 and
        // that first group stays empty. In the Folder cases, 400 + 500 + 100 is exactly 1000 and
        // fits, while 501 is one byte over.
        qint64 reserve;
        BackupMedium medium;
        // This is left empty in the failing cases. With no files the result is one empty group,
        // not zero groups.
        BackupGroups groups; // when it fits
        QString failure;     // when it does not
    } cases[] = {
        {"all on one disk",
         {100, 200, 300},
         1000,
         0,
         BackupMedium::Disks,
         {{"f1", "f2", "f3"}},
         {}},
        {"an exact fit stays on the disk",
         {400, 600},
         1000,
         0,
         BackupMedium::Disks,
         {{"f1", "f2"}},
         {}},
        {"one byte over opens the next disk",
         {400, 601},
         1000,
         0,
         BackupMedium::Disks,
         {{"f1"}, {"f2"}},
         {}},
        {"three disks, the total restarting on each",
         {700, 700, 200, 700},
         1000,
         0,
         BackupMedium::Disks,
         {{"f1"}, {"f2", "f3"}, {"f4"}},
         {}},
        {"the log's room is kept on the first disk only",
         {950, 1000},
         1000,
         60,
         BackupMedium::Disks,
         {{}, {"f1"}, {"f2"}},
         {}},
        {"a file as large as a disk fits", {1000}, 1000, 0, BackupMedium::Disks, {{"f1"}}, {}},
        {"a file larger than a disk", {10, 1001}, 1000, 0, BackupMedium::Disks, {}, TooLarge},
        {"no files", {}, 1000, 0, BackupMedium::Disks, {{}}, {}},
        {"a folder takes all in one group",
         {400, 500},
         1000,
         100,
         BackupMedium::Folder,
         {{"f1", "f2"}},
         {}},
        {"a folder one byte short", {400, 501}, 1000, 100, BackupMedium::Folder, {}, NoRoom},
        {"a file larger than the folder's disk", {2000}, 1000, 0, BackupMedium::Folder, {}, NoRoom},
        {"free space that cannot be read", {1}, -1, 0, BackupMedium::Folder, {}, NoRoom},
    };
    // An empty failure text picks which half of the result is checked. An ASSERT here ends the
    // whole test at the first bad case, so later cases go unchecked.
    for (const Case& c : cases) {
        const Result<BackupGroups> groups =
            GroupBackupFiles(filesOfSizes(c.sizes), c.capacity, c.reserve, c.medium);
        if (c.failure.isEmpty()) {
            ASSERT_TRUE(groups.ok()) << c.what;
            EXPECT_EQ(groups.value(), c.groups) << c.what;
        } else {
            ASSERT_FALSE(groups.ok()) << c.what;
            EXPECT_EQ(groups.failure().text, c.failure) << c.what;
        }
    }
}

// Twelve 5-byte files on 5-byte disks give twelve groups, so the log carries two-digit headers
// such as "group 10". That is the log the reserve must cover.
TEST(SetLists, ReserveHoldsTheLongestLog) {
    const QList<BackupFile> files = filesOfSizes({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    // Every file on a disk of its own gives the longest log.
    const Result<BackupGroups> apart = GroupBackupFiles(files, 5, 0, BackupMedium::Disks);
    ASSERT_TRUE(apart.ok());
    ASSERT_EQ(apart.value().size(), 12);
    // The log is measured in UTF-8 bytes, the same unit as file sizes and capacities.
    EXPECT_LE(BackupLogText(apart.value()).toUtf8().size(), BackupLogReserve(files));
}

// The log format puts a "group N" line, counting from 1, before each group's names. Every line
// ends in \n, and a name with spaces stays on one line. Parsing must give back equal groups.
TEST(SetLists, TextReadsBackAsItsGroups) {
    const BackupGroups groups{{QStringLiteral("mobrivex.db"), QStringLiteral("help.rtf")},
                              {QStringLiteral("my group notes.txt")}};
    const QString text = BackupLogText(groups);
    EXPECT_EQ(text,
              QStringLiteral("group 1\nmobrivex.db\nhelp.rtf\ngroup 2\nmy group notes.txt\n"));
    const Result<BackupGroups> read = ParseBackupLog(text);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), groups);
}

// CRLF line ends, blank lines and a missing final newline are all accepted. An empty log, or one
// whose first line is not "group 1", gets one fixed text. Any name that is a path, uses / or \, or
// is . or .., fails with that name quoted.
TEST(SetLists, ReadingStopsAtAnythingButGroupsAndBareNames) {
    const QString notGroupOne =
        QStringLiteral("Internal error! The first line of Backup.log is not group 1.");
    auto outside = [](const char* name) {
        return QStringLiteral("Failed to restore database. Backup.log names a file outside the "
                              "backup: ") +
               QString::fromUtf8(name) + QStringLiteral(".");
    };
    struct Case {
        const char* log;
        QString failure; // "" when it reads
    } cases[] = {
        {"group 1\r\nmobrivex.db\r\n", {}},
        {"group 1\nmobrivex.db\n\ngroup 2\nhelp.rtf", {}},
        {"", notGroupOne},
        {"group 2\nmobrivex.db\n", notGroupOne},
        {"mobrivex.db\ngroup 1\n", notGroupOne},
        {"group 1\n../../.bashrc\n", outside("../../.bashrc")},
        {"group 1\n/etc/passwd\n", outside("/etc/passwd")},
        {"group 1\nsub/mobrivex.db\n", outside("sub/mobrivex.db")},
        {"group 1\n..\n", outside("..")},
        {"group 1\n.\n", outside(".")},
        {"group 1\n..\\mobrivex.db\n", outside("..\\mobrivex.db")},
    };
    for (const Case& c : cases) {
        const Result<BackupGroups> read = ParseBackupLog(QString::fromUtf8(c.log));
        // For logs that read, only the ok state is compared, not the groups read.
        EXPECT_EQ(read.ok(), c.failure.isEmpty()) << c.log;
        if (!read.ok()) {
            EXPECT_EQ(read.failure().text, c.failure) << c.log;
        }
    }
}

// No password is kept as a digest of one round, checked at no cost; one of
// many rounds, as made before, still means no password.
TEST(BackupPassword, NoPasswordIsCheckedAtNoCost) {
    // The stored form is four fields joined by colons: scheme, round count, hex salt and hex
    // digest. This value is the digest of no password with a fixed salt and one round.
    const QString shipped =
        QStringLiteral("PBKDF2-SHA256:1:4d6f627269766578:"
                       "8bee9c52360337942b08a0920b48ca6d83a4fd55802fadd9c29cf6b80a31757e");
    EXPECT_EQ(BackupPasswordDigest(QString(), QByteArrayLiteral("Mobrivex"), 1), shipped);
    const QString older =
        QStringLiteral("PBKDF2-SHA256:100000:4d6f627269766578:"
                       "f1d159d61a06f5b02ac47d358dc248bf64f039276546f5b7140209170c688379");
    // Each call draws a new salt, so two calls never give the same text.
    const QString fresh = NoBackupPasswordDigest();
    EXPECT_NE(fresh, NoBackupPasswordDigest()) << "salted";
    struct Case {
        QString stored;
        bool none;  // a digest of no password
        bool quick; // known as such at no cost
    } cases[] = {
        {shipped, true, true},
        {fresh, true, true},
        {older, true, false},
        {BackupPasswordDigest(QStringLiteral("a"), QByteArrayLiteral("Mobrivex"), 1), false, false},
    };
    // An empty password and ten spaces must give the same answer, so blanks count as no password.
    // The line with "a" only has force for the no-password digests. Only the one-round no-password
    // digests are quick; the older 100000-round one still matches no password but is not quick.
    for (const Case& c : cases) {
        EXPECT_EQ(BackupPasswordMatches(QString(), c.stored), c.none) << c.stored.toStdString();
        EXPECT_EQ(BackupPasswordMatches(QStringLiteral("          "), c.stored), c.none);
        EXPECT_FALSE(BackupPasswordMatches(QStringLiteral("a"), c.stored) && c.none);
        EXPECT_EQ(IsQuickNoPasswordDigest(c.stored), c.quick) << c.stored.toStdString();
    }
}

// The one-argument form uses 100000 rounds and a new salt on each call, and the password never
// appears in its output. Matching is exact: a change of case, a prefix or the empty text all fail.
TEST(BackupPassword, DigestsAreSaltedAndMatchOnlyTheirPassword) {
    const QString first = BackupPasswordDigest(QStringLiteral("Secret7"));
    const QString second = BackupPasswordDigest(QStringLiteral("Secret7"));
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(QStringLiteral("Secret7")));
    EXPECT_TRUE(first.startsWith(QStringLiteral("PBKDF2-SHA256:100000:")));
    struct Case {
        const char* password;
        bool matches;
    } cases[] = {{"Secret7", true}, {"secret7", false}, {"Secret", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(BackupPasswordMatches(QString::fromUtf8(c.password), first), c.matches)
            << c.password;
}

// Each text breaks the form in one way: empty, no fields, another scheme, a round count that is
// not a number, a very large round count, an empty salt, or a short digest. None matches even no
// password.
TEST(BackupPassword, StoredTextsOfAnotherFormMatchNothing) {
    const char* stored[] = {
        "",
        "0123456789ABCDEF0123",
        "PBKDF2-SHA1:100000:4d6f:f1d1",
        "PBKDF2-SHA256:x:4d6f627269766578:f1d159d61a06f5b02ac47d358dc248bf64f039276546f5b714020917"
        "0c688379",
        "PBKDF2-SHA256:2000000000:4d6f627269766578:f1d159d61a06f5b02ac47d358dc248bf64f039276546f5b"
        "7140209170c688379",
        "PBKDF2-SHA256:100000::f1d159d61a06f5b02ac47d358dc248bf64f039276546f5b7140209170c688379",
        "PBKDF2-SHA256:100000:4d6f627269766578:f1d1",
    };
    for (const char* text : stored)
        EXPECT_FALSE(BackupPasswordMatches(QString(), QString::fromUtf8(text))) << text;
}

// Lengths of 1 and 10 pass and 11 is TooLong. Only ASCII letters and digits are allowed, so a
// hyphen, a space, an accented letter or a non-ASCII digit gives IllegalCharacter. The empty
// password is not checked here.
TEST(BackupPassword, TenLettersAndDigitsAtMost) {
    struct Case {
        const char* password;
        PasswordProblem problem;
    } cases[] = {
        {"abcXYZ0189", PasswordProblem::None},
        {"a", PasswordProblem::None},
        {"abcdefghijk", PasswordProblem::TooLong},
        {"ab-cd", PasswordProblem::IllegalCharacter},
        {"ab cd", PasswordProblem::IllegalCharacter},
        {"caf\xc3\xa9", PasswordProblem::IllegalCharacter},
        {"\xd9\xa3", PasswordProblem::IllegalCharacter}, // an Arabic-Indic digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPasswordText(QString::fromUtf8(c.password)), c.problem) << c.password;
}
