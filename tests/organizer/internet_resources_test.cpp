/*
 * Tests the internet-resources tree in four areas: how it is saved as flat rows and read back, how
 * a node tree is rebuilt from row levels, the drag-and-drop verdicts, and which typed addresses
 * may go to a browser, plus caption order and the stored window size. Table tests use the
 * ResourcesTable fixture, which gives each test its own scratch data folder. Pure tree tests use
 * SampleResources or hand-built rows. The round trip under test is TreeRows on a tree, then
 * SaveTree, LoadTree and BuildTree, and the rows must come out unchanged.
 */
#include "organizer/data/internet_resources.h"
#include "platform/core/database.h"
#include "platform/core/query.h"
#include "platform/core/settings_store.h"
#include "sample_resources.h"
#include "test_support.h"

#include "qt_print.h"
#include <QFile>

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

class ResourcesTable : public ::testing::Test {
protected:
    Database& db() { return folder.database(); }

    // Counts rows with plain SQL rather than LoadTree, so a table rewritten whole can be told
    // apart from one that was appended to.
    int rowCount() {
        Query q(db(), QStringLiteral("SELECT COUNT(*) AS n FROM viir"));
        q.open();
        return q.field(QStringLiteral("n")).asInt();
    }

    // A fresh folder per test means no resources table exists at the start, which the first-use
    // test relies on.
    test::TempDataFolder folder;
};

TEST_F(ResourcesTable, FirstUseHasNoTableAndShowsTheRootAloneClosed) {
    // With no table at all, LoadTree still succeeds and only reports exists as false. BuildTree
    // then yields the captioned root alone.
    const Result<TIIRTable> read = LoadTree(db(), IIRTable);
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read.value().exists);
    const auto root = BuildTree(QStringLiteral("Root"), read.value());
    EXPECT_EQ(root->caption, QStringLiteral("Root"));
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_FALSE(root->expanded);
}

TEST_F(ResourcesTable, SavedTreeComesBackWithItsFoldersOpenAsTheyWere) {
    const SampleResources tree;
    // TreeRows flattens the sample tree in display order, parent before children, as the expected
    // list below spells out.
    const std::vector<TIIRRow> rows = TreeRows(tree.root);
    ASSERT_TRUE(SaveTree(db(), IIRTable, rows).ok());

    const Result<TIIRTable> read = LoadTree(db(), IIRTable);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.value().exists);
    EXPECT_EQ(read.value().rows, rows);
    const auto root = BuildTree(QStringLiteral("Internet Vehicle Info Resources"), read.value());
    EXPECT_EQ(TreeRows(*root), rows);
    // Once a saved table exists the root comes back open, unlike the first-use case where it stays
    // closed.
    EXPECT_TRUE(root->expanded);
    EXPECT_TRUE(root->child(0)->expanded);            // Cars
    EXPECT_FALSE(root->child(0)->child(1)->expanded); // Parts
    EXPECT_FALSE(root->child(1)->expanded);           // Empty: open, but with nothing to show
    EXPECT_EQ(root->child(0)->child(0)->note, tree.dealer->note);

    // What the rows hold, row by row.
    const std::vector<TIIRRow> expected = {
        {"Cars", FolderURL, true, true, 1, 1, 0, {}},
        {"Dealer",
         "http://dealer.example.com",
         false,
         false,
         2,
         2,
         0,
         {"Opens at 9", "Ask for Sam"}},
        {"Parts", FolderURL, true, false, 3, 2, 1, {}},
        {"Tyres", "https://tyres.example.com", false, false, 4, 3, 0, {}},
        {"Empty", FolderURL, true, false, 5, 1, 1, {}},
        {"News", "ftp://news.example.com", false, false, 6, 1, 2, {}},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(ResourcesTable, AFolderKeepsItsNoteThroughSaveAndLoad) {
    SampleResources tree;
    const QStringList note{QStringLiteral("Family cars"), QStringLiteral("and the van")};
    // Notes are set on two folders, not just on sites, to show a folder's note also lands in its
    // row's Note. rows.at(0) is Cars, the first row.
    tree.cars->note = note;
    tree.empty->note = {QStringLiteral("For later")};
    const std::vector<TIIRRow> rows = TreeRows(tree.root);
    EXPECT_EQ(rows.at(0).Note, note);
    ASSERT_TRUE(SaveTree(db(), IIRTable, rows).ok());

    const Result<TIIRTable> read = LoadTree(db(), IIRTable);
    ASSERT_TRUE(read.ok());
    const auto root = BuildTree(QStringLiteral("Root"), read.value());
    EXPECT_EQ(root->child(0)->note, note);
    EXPECT_EQ(root->child(1)->note, QStringList{QStringLiteral("For later")});
    EXPECT_EQ(root->child(0)->child(0)->note, tree.dealer->note);
    EXPECT_EQ(TreeRows(*root), rows);
}

TEST_F(ResourcesTable, TheTableIsMadeFromTheTemplateAndRewrittenWhole) {
    // The table must not exist yet, so the first SaveTree has to create it from the template.
    ASSERT_FALSE(db().tableExists(IIRTable));
    const SampleResources tree;
    ASSERT_TRUE(SaveTree(db(), IIRTable, TreeRows(tree.root)).ok());
    // Saving the same six-row tree twice still leaves six rows, not twelve, so each save replaces
    // the table's contents.
    ASSERT_TRUE(SaveTree(db(), IIRTable, TreeRows(tree.root)).ok());
    EXPECT_EQ(rowCount(), 6);

    // Lists each column as "name type" in declared order, so both column order and types must
    // match the template.
    auto columns = [this](const QString& table) {
        Query q(db(), QStringLiteral("SELECT name, type FROM pragma_table_info(:T) ORDER BY cid"));
        q.setString(QStringLiteral("T"), table);
        q.open();
        QStringList all;
        for (; !q.eof(); q.next())
            all << q.field(0).asString() + QLatin1Char(' ') + q.field(1).asString();
        return all;
    };
    EXPECT_EQ(columns(IIRTable), columns(IIRTemplateTable));

    // News has no note, and it is stored as SQL NULL rather than as empty text.
    Query note(db(), QStringLiteral("SELECT Note FROM viir WHERE NDesc = 'News'"));
    note.open();
    EXPECT_TRUE(note.field(0).isNull());
}

TEST_F(ResourcesTable, AFailedSaveLeavesTheTableAsItWas) {
    const SampleResources tree;
    ASSERT_TRUE(SaveTree(db(), IIRTable, TreeRows(tree.root)).ok());
    // The trigger aborts only the insert of the row captioned Boom. Any is inserted before it, so
    // the save fails partway through.
    db().executeScript(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON viir "
                       "WHEN NEW.NDesc = 'Boom' BEGIN SELECT RAISE(ABORT, 'no'); END"));
    TIIRNode other;
    addResource(&other, QStringLiteral("Any"), true);
    addResource(&other, QStringLiteral("Boom"), false);
    const Result<> saved = SaveTree(db(), IIRTable, TreeRows(other));
    ASSERT_FALSE(saved.ok());
    // The failure text names the database's folder, followed by a full stop.
    EXPECT_EQ(saved.failure().text,
              QStringLiteral("Attempt to save the internet resources failed.  Likely cause of "
                             "problem:  Files corruption in ") +
                  db().folder() + QLatin1Char('.'));
    // Reading back still gives the six earlier rows, so neither the partial insert nor the
    // clearing of the old rows stayed in effect.
    const Result<TIIRTable> read = LoadTree(db(), IIRTable);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().rows, TreeRows(tree.root));
}

TEST_F(ResourcesTable, WithoutItsTemplateNoTableIsMade) {
    // With the template table gone, SaveTree fails and no resources table is left behind.
    db().executeScript(QStringLiteral("DROP TABLE iirtmpl"));
    const SampleResources tree;
    EXPECT_FALSE(SaveTree(db(), IIRTable, TreeRows(tree.root)).ok());
    EXPECT_FALSE(db().tableExists(IIRTable));
}

TEST(ResourcesTree, EachRowGoesUnderTheNearestFolderAboveItOfALowerLevel) {
    TIIRTable table{true, {}};
    // Builds rows with only caption, level, folder flag and open flag; sites get a web address and
    // folders get FolderURL.
    auto row = [&table](const char* caption, int level, bool folder, bool open = false) {
        TIIRRow r;
        r.NDesc = QString::fromLatin1(caption);
        r.NLevel = level;
        r.IsFolder = folder;
        r.Expanded = open;
        r.URL = folder ? FolderURL : QStringLiteral("http://x.example.com");
        table.rows.push_back(r);
    };
    row("A", 1, true, true);
    row("a1", 2, false);
    row("B", 2, true, false);
    row("b1", 3, false);
    // B is at level 2, which is not lower than 2, so the nearest lower-level folder above a2 is A.
    // That makes a2 A's third child.
    row("a2", 2, false); // back in A
    row("C", 1, true, true);
    // D is stored open, but with no children it is built closed, as checked below.
    row("D", 2, true, true); // under C, open, but nothing follows it
    row("top", 1, false);
    const auto root = BuildTree(QStringLiteral("R"), table);
    ASSERT_EQ(root->childCount(), 3);
    const TIIRNode* a = root->child(0);
    EXPECT_EQ(a->childCount(), 3);
    EXPECT_EQ(a->child(2)->caption, QStringLiteral("a2"));
    EXPECT_TRUE(a->expanded);
    EXPECT_FALSE(a->child(1)->expanded);
    EXPECT_EQ(a->child(1)->child(0)->caption, QStringLiteral("b1"));
    const TIIRNode* c = root->child(1);
    EXPECT_TRUE(c->expanded);
    EXPECT_FALSE(c->child(0)->expanded);
    EXPECT_EQ(root->child(2)->caption, QStringLiteral("top"));
    EXPECT_EQ(root->child(2)->address, QStringLiteral("http://x.example.com"));
    // A folder's row holds FolderURL, yet the built folder node has an empty address.
    EXPECT_TRUE(c->child(0)->address.isEmpty());
}

TEST(ResourcesTree, DropRules) {
    SampleResources t;
    TIIRNode loneRoot;
    struct Case {
        const char* name;
        TIIRNode* dragged;
        TIIRNode* target;
        TDropVerdict verdict;
        QString message;
        TIIRNode* folder;
    };
    const QString sameFolder = QStringLiteral("Cannot move an item to the same folder.");
    // Read together, these cases show the target rules. A site stands for its own folder. An empty
    // folder stands for its parent. A drop into the dragged folder's own subtree is Unchanged with
    // no message, while other refusals carry a message and no folder.
    const QList<Case> cases = {
        {"no target", t.news, nullptr, TDropVerdict::Refused,
         "Please drag it into an existing folder to move.", nullptr},
        {"the root", &t.root, t.cars, TDropVerdict::Refused, "Cannot move the root item.", nullptr},
        {"onto itself", t.dealer, t.dealer, TDropVerdict::Refused,
         "Cannot move an item onto itself.", nullptr},
        {"onto a target with no parent to stand for", t.news, &loneRoot, TDropVerdict::Refused,
         "Cannot move the selected item.", nullptr},
        {"onto its own folder", t.dealer, t.cars, TDropVerdict::Refused, sameFolder, nullptr},
        {"onto a site of its own folder", t.parts, t.dealer, TDropVerdict::Refused, sameFolder,
         nullptr},
        {"onto an empty folder of its own folder", t.news, t.empty, TDropVerdict::Refused,
         sameFolder, nullptr},
        {"onto a site stands for the site's folder", t.news, t.dealer, TDropVerdict::Move, "",
         t.cars},
        {"onto a folder", t.dealer, t.parts, TDropVerdict::Move, "", t.parts},
        {"onto a site deeper down", t.dealer, t.tyres, TDropVerdict::Move, "", t.parts},
        {"onto an empty folder goes to its parent", t.dealer, t.empty, TDropVerdict::Move, "",
         &t.root},
        {"a folder into its own contents", t.cars, t.tyres, TDropVerdict::Unchanged, "", nullptr},
        {"a folder into its sub-folder", t.cars, t.parts, TDropVerdict::Unchanged, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a Move decision names a folder; every refused or unchanged case expects nullptr.
        const TDropDecision<TIIRNode> d = DecideDrop(c.dragged, c.target);
        EXPECT_EQ(d.verdict, c.verdict);
        EXPECT_EQ(d.message, c.message);
        EXPECT_EQ(d.folder, c.folder);
    }
}

TEST(ResourcesTree, OnlyWebAddressesGoToTheBrowser) {
    struct Case {
        const char* typed;
        const char* opened; // "" when refused
    };
    const QList<Case> cases = {
        {"http://www.example.com/page?a=1", "http://www.example.com/page?a=1"},
        {"https://example.com", "https://example.com"},
        {"ftp://ftp.example.com/pub", "ftp://ftp.example.com/pub"},
        {"HTTP://Example.COM/", "http://example.com/"},
        {"  www.example.com  ", "http://www.example.com"},
        {"", ""},
        {"http://", ""},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"javascript:alert(1)", ""},
        {"mailto:someone@example.com", ""},
        {"smb://server/share", ""},
        {"http://exa mple.com", ""},
        {"http://example.com/a b", ""},
        {"www.exa\tmple.com", ""},
        {"www.example.com:8080/x", "http://www.example.com:8080/x"},
        {"http://example.com/a|b", "http://example.com/a%7Cb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(BrowsableAddress(QString::fromLatin1(c.typed)).toString(),
                  QString::fromLatin1(c.opened));
    }

    // No longer than a browser takes, counted as typed and once encoded.
    const QString site = QStringLiteral("http://example.com/");
    // Exactly MaxLinkLength characters in all, which is the longest address still accepted.
    const QString longest = site + QString(MaxLinkLength - site.size(), QLatin1Char('a'));
    EXPECT_FALSE(LinkTooLong(longest));
    EXPECT_EQ(BrowsableAddress(longest).toString(), longest);
    // These cases are one character over the limit, a run of a non-Latin letter that becomes six
    // characters each once percent-encoded as UTF-8, and one very long plain address.
    for (const QString& tooLong : {longest + QLatin1Char('a'), site + QString(400, QChar(0x0416)),
                                   site + QString(200'000, QLatin1Char('a'))}) {
        EXPECT_TRUE(LinkTooLong(tooLong));
        EXPECT_TRUE(BrowsableAddress(tooLong).isEmpty());
    }
}

TEST(ResourcesTree, CaptionsSortAlphabeticallyWhateverTheirCase) {
    EXPECT_TRUE(CaptionLess(QStringLiteral("apple"), QStringLiteral("Banana")));
    EXPECT_TRUE(CaptionLess(QStringLiteral("Banana"), QStringLiteral("cherry")));
    EXPECT_FALSE(CaptionLess(QStringLiteral("cherry"), QStringLiteral("Banana")));
    // Exactly one of the two calls must be true, so "a" and "A" are never treated as equal and the
    // order is total.
    EXPECT_NE(CaptionLess(QStringLiteral("a"), QStringLiteral("A")),
              CaptionLess(QStringLiteral("A"), QStringLiteral("a")));
}

TEST(ResourcesWindowSize, IsReadBackOnlyOnceBothValuesWereWritten) {
    // Deleting the settings file makes both stored values absent at the start.
    QFile::remove(SettingsStore::filePath());
    EXPECT_FALSE(ReadResourcesWindowSize());
    // Only Width is written here, under the DlgIIR section, so the read must still fail.
    FormSettings(QStringLiteral("DlgIIR")).writeInteger(QStringLiteral("Width"), 500);
    EXPECT_FALSE(ReadResourcesWindowSize());
    WriteResourcesWindowSize(QSize(520, 430));
    EXPECT_EQ(ReadResourcesWindowSize(), QSize(520, 430));
}

} // namespace
