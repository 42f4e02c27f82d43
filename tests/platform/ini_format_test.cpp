// The settings file's reader and writer against Qt's own QSettings: what
// either writes, both read the same, every character as it was written.
#include "platform/core/ini_format.h"
#include "qt_print.h"
#include "settings_texts.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

// Qt's reader and writer, each on a file of its own: QSettings keeps what it
// read of a path for the whole process.
class QtSettingsFiles {
public:
    QString freshPath() { return dir_.filePath(QStringLiteral("qt-%1.ini").arg(++count_)); }

    std::unique_ptr<QSettings> reader(const QByteArray& fileText) {
        const QString path = freshPath();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fileText);
        file.close();
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
    }

    QMap<QString, QString> texts(const QByteArray& fileText) {
        const auto qt = reader(fileText);
        QMap<QString, QString> out;
        for (const QString& key : qt->allKeys())
            out.insert(key, qt->value(key).toString());
        return out;
    }

    // What Qt writes for these values, and what Qt reads back from it.
    QByteArray written(const QMap<QString, QString>& values) {
        const QString path = freshPath();
        {
            QSettings qt(path, QSettings::IniFormat);
            for (auto [key, value] : values.asKeyValueRange())
                qt.setValue(key, value);
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

private:
    QTemporaryDir dir_{scratchInMemory()};
    int count_ = 0;
};

// Every key the program writes.
QList<QString> programKeys() {
    QList<QString> keys;
    for (const FormKey& k : programFormKeys())
        keys << wholeKey(k);
    return keys;
}

// Keys of every form a key can take.
QList<QString> oddKeys() {
    return {
        QStringLiteral("top"),
        QStringLiteral("General/in a group called General"),
        QStringLiteral("general/in a group called general"),
        QStringLiteral("Dlg Form/Key %/\u00e4"),
        text(u"Gr\u00fcn \U0001F697/\u20AC [x]=;\"\\,@#"),
        QStringLiteral("a.b-c_d/%U00e4"),
    };
}

IniValues valuesOf(const QList<QString>& keys, const QList<QString>& texts) {
    IniValues values;
    for (qsizetype i = 0; i < keys.size(); ++i)
        values.insert(keys[i], iniValue(texts[i % texts.size()]));
    return values;
}

} // namespace

QMap<QString, QString> textsOf(const IniValues& values) {
    QMap<QString, QString> texts;
    for (auto [key, value] : values.asKeyValueRange())
        texts.insert(key, value.text);
    return texts;
}

// Every text, and every form of key: what our writer writes, our reader and
// Qt's read back as written; what Qt writes, ours reads as Qt does.
TEST(IniFormat, EveryTextAndKeyComesBackAsWrittenThroughEitherReader) {
    const QList<QString> texts = hardSettingsTexts();
    const QList<QString> keys = programKeys() + oddKeys();
    QList<std::pair<QString, QString>> cases;
    for (qsizetype i = 0; i < texts.size(); ++i)
        cases.append({keys[i % keys.size()], texts[i]});
    for (qsizetype i = 0; i < keys.size(); ++i)
        cases.append({keys[i], texts[i % texts.size()]});
    QtSettingsFiles qt;
    for (const auto& [key, value] : cases) {
        const QByteArray ours = iniText({{key, iniValue(value)}});
        const IniValues read = readIniText(ours);
        ASSERT_EQ(read.keys(), QStringList{key}) << ours.toStdString();
        EXPECT_EQ(read.value(key).text, value) << ours.toStdString();
        EXPECT_EQ(qt.reader(ours)->value(key).toString(), value) << ours.toStdString();

        // Qt reads a group called "general" back as "General": its key, not ours.
        const QByteArray qtWrote = qt.written({{key, value}});
        const QMap<QString, QString> oursOfQt = textsOf(readIniText(qtWrote));
        EXPECT_EQ(oursOfQt, qt.texts(qtWrote)) << qtWrote.toStdString();
        ASSERT_EQ(oursOfQt.size(), 1) << qtWrote.toStdString();
        EXPECT_EQ(oursOfQt.first(), value) << qtWrote.toStdString();
    }
}

// A lone surrogate is no character, yet comes back: Qt's writer loses it.
TEST(IniFormat, ALoneSurrogateComesBackThroughOurWriter) {
    QtSettingsFiles qt;
    for (const QString& value :
         {QString(QChar(0xD83D)) + QStringLiteral("a1"), QStringLiteral("x") + QChar(0xDE97)}) {
        const QByteArray ours = iniText({{QStringLiteral("s/k"), iniValue(value)}});
        EXPECT_EQ(readIniText(ours).value(QStringLiteral("s/k")).text, value) << ours.toStdString();
        EXPECT_EQ(qt.reader(ours)->value(QStringLiteral("s/k")).toString(), value)
            << ours.toStdString();
    }
}

// Many values at once, as the program's file holds them.
TEST(IniFormat, AWholeFileOfValuesReadsBackAsItWasWritten) {
    const IniValues values = valuesOf(programKeys() + oddKeys(), hardSettingsTexts());
    const QByteArray file = iniText(values);
    EXPECT_EQ(readIniText(file), values);
    QtSettingsFiles qt;
    EXPECT_EQ(qt.texts(file), textsOf(values));
}

// Lines as Qt writes them or a person might: each read as Qt's reader reads
// it; and where the line-by-line reading is meant to differ, as it should.
TEST(IniFormat, LinesReadAsQtReadsThem) {
    struct Case {
        const char* what;
        QByteArray file;
        const char* key;
        QString expected;
        bool asQt = true; // Qt's reader gives the same
    } cases[] = {
        {"plain", "[s]\nk=plain\n", "s/k", QStringLiteral("plain")},
        {"blanks around", "[s]\n  k =  padded \t \n", "s/k", QStringLiteral("padded")},
        {"blanks kept in quotes", "[s]\nk=\" padded \"\n", "s/k", QStringLiteral(" padded ")},
        {"quotes in parts", "[s]\nk=\"a\"  b  \"c\"\n", "s/k", QStringLiteral("ab  c")},
        {"a comment after", "[s]\nk=a ; comment\n", "s/k", QStringLiteral("a")},
        {"a semicolon in quotes", "[s]\nk=\"x;y\" ; c\n", "s/k", QStringLiteral("x;y")},
        {"an equals sign in the value", "[s]\nk==eq\n", "s/k", QStringLiteral("=eq")},
        {"hex digits into one unit", "[s]\nk=\\x1F600 z\n", "s/k", text(u"\uF600 z")},
        {"octal escapes", "[s]\nk=\\101\\0x\n", "s/k", text(u"A\0x")},
        {"\\x with no digit", "[s]\nk=\\xZ\n", "s/k", QStringLiteral("Z")},
        {"named and unknown escapes", "[s]\nk=\\q\\?\\'\\a\n", "s/k", QStringLiteral("?'\a")},
        {"CR LF line ends", "[s]\r\nk=crlf\r\nj=2\r\n", "s/k", QStringLiteral("crlf")},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF[s]\nk=bom\n", "s/k", QStringLiteral("bom")},
        {"a null kept by @String", "[s]\nk=@String(a\\0b)\n", "s/k", text(u"a\0b")},
        {"a doubled @", "[s]\nk=@@@x\n", "s/k", QStringLiteral("@@x")},
        {"a lone @ form", "[s]\nk=@Rect(1 2)\n", "s/k", QStringLiteral("@Rect(1 2)")},
        {"a rectangle has no text", "[s]\nk=@Rect(1 2 3 4)\n", "s/k", QString()},
        {"@Invalid()", "[s]\nk=@Invalid()\n", "s/k", QString()},
        {"a byte array", "[s]\nk=@ByteArray(\\xe2\\x82\\xac)\n", "s/k", text(u"\u20AC")},
        {"a date", "[s]\nk=@Variant(\\0\\0\\0\\xe\\0%\\x8a\\xe1)\n", "s/k",
         QStringLiteral("2024-03-15")},
        {"a moment", "[s]\nk=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x8a\\xe1\\x2%Q\\0\\0)\n",
         "s/k", QStringLiteral("2024-03-15T10:00:00.000")},
        {"an address", "[s]\nk=@Variant(\\0\\0\\0\\x11\\0\\0\\0\\vhttp://x.y/)\n", "s/k",
         QStringLiteral("http://x.y/")},
        {"a character", "[s]\nk=@Variant(\\0\\0\\0\\a\\0x)\n", "s/k", QStringLiteral("x")},
        {"a list of variants",
         "[s]\nk=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\0\\0\\x5)\n", "s/k",
         QString()},
        {"an escaped key", "[s]\n%C3%A4%U00E4\\sub=pct\n", "s/\u00c3\u00a4\u00e4/sub",
         QStringLiteral("pct")},
        {"a key in UTF-8", "[s]\n\xC3\xA4=raw\n", "s/\u00e4", QStringLiteral("raw")},
        {"[General] is the top", "[General]\nk=1\n", "k", QStringLiteral("1")},
        {"[general] is the top", "[general]\nk=1\n", "k", QStringLiteral("1")},
        {"[%General] is a group", "[%General]\nk=1\n", "General/k", QStringLiteral("1")},
        {"an escaped section", "[a%20b%2Fc]\nk=1\n", "a b/c/k", QStringLiteral("1")},
        {"a section with text after it", "[s] junk\nk=1\n", "s/k", QStringLiteral("1")},
        {"the last of a key twice", "[s]\nk=1\nk=2\n", "s/k", QStringLiteral("2")},
        // A list reads as its items: Qt's reader gives a list no text.
        {"a list", "[s]\nk=a, \"b,\" ,c\n", "s/k", QStringLiteral("a, b,, c"), false},
        {"a list of one", "[s]\nk=a,\n", "s/k", QStringLiteral("a, "), false},
        // Each line on its own: Qt's reader reads on into the next line.
        {"an open quote", "[s]\nj=\"open\nk=next\n", "s/k", QStringLiteral("next"), false},
        {"a backslash at the end", "[s]\nj=a\\\nk=next\n", "s/k", QStringLiteral("next"), false},
        {"a quote left open keeps its text", "[s]\nk=\"open\n", "s/k", QStringLiteral("open"),
         false},
        // Qt's reader reads the keys of "[]" as "/k", which no key finds.
        {"[] is the top", "[]\nk=1\n", "k", QStringLiteral("1"), false},
    };
    QtSettingsFiles qt;
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        const IniValues read = readIniText(c.file);
        EXPECT_EQ(read.value(key, {QStringLiteral("(none)"), {}}).text, c.expected) << c.what;
        if (c.asQt) {
            EXPECT_EQ(qt.reader(c.file)->value(key, QStringLiteral("(none)")).toString(),
                      c.expected)
                << c.what;
        }
    }
}

// A line that cannot be read is skipped, and so is what a section that
// cannot be read holds; every other line is read.
TEST(IniFormat, LinesThatCannotBeReadAreSkippedAndTheRestRead) {
    const QByteArray file = bytes("[s]\n"
                                  "a=1\n"
                                  "b=\xFF\xFE not UTF-8\n"
                                  "c=a null \0 inside\n"
                                  "d=\xC0\xAF overlong\n"
                                  "e=\xED\xA0\x80 a surrogate\n"
                                  "f=a bell \a inside\n"
                                  "no equals sign\n"
                                  "=no key\n"
                                  "a\\\\b=an empty part\n"
                                  "; a comment\n"
                                  "g=2\n"
                                  "[broken section\n"
                                  "h=hidden\n"
                                  "[t\xFF]\n"
                                  "i=hidden\n"
                                  "[t]\n"
                                  "j=3\n");
    const IniValues read = readIniText(file);
    EXPECT_EQ(read.keys(),
              QStringList({QStringLiteral("s/a"), QStringLiteral("s/g"), QStringLiteral("t/j")}));
}

// A value read is written back in the bytes it was read in: a value of a
// type the program does not write stays that type for Qt's reader. One that
// would run into the next line is written anew.
TEST(IniFormat, ValuesReadAreWrittenBackInTheirOwnBytes) {
    const QByteArray file =
        "[s]\n"
        "list=a, b\n"
        "plain=  spaced\n"
        "rect=@Rect(1 2 3 4)\n"
        "variant=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\0\\0\\x5)\n";
    EXPECT_EQ(iniText(readIniText(file)), file);

    const IniValues open = readIniText("[s]\nk=\"open, quote\nj=a\\\n");
    EXPECT_EQ(open.value(QStringLiteral("s/k")).encoded, QByteArray("\"open, quote\""));
    EXPECT_EQ(open.value(QStringLiteral("s/j")).encoded, QByteArray("a"));
}

// A list that claims four thousand million items is not believed.
TEST(IniFormat, AStreamedListIsNotRead) {
    const IniValues read = readIniText("[s]\nk=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)\n");
    EXPECT_EQ(read.value(QStringLiteral("s/k")).text, QString());
}
