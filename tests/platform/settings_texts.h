#pragma once

// Texts and helpers of the settings file's tests.
#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

namespace mobrivex::test {

template <size_t N> inline QByteArray bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

template <size_t N> inline QString text(const char16_t (&units)[N]) {
    return QString::fromUtf16(units, N - 1);
}

// A template for a scratch folder in memory where there is one: the settings
// file and Qt's QSettings sync every file they write.
inline QString scratchInMemory() {
    return QDir(QStringLiteral("/dev/shm")).exists()
               ? QStringLiteral("/dev/shm/mobrivex-settings-XXXXXX")
               : QDir::temp().filePath(QStringLiteral("mobrivex-settings-XXXXXX"));
}

inline QString repeatedTo(int length, const QString& piece) {
    QString out;
    while (out.size() < length)
        out += piece;
    return out.left(length);
}

// A form of the program (empty for the version key itself) and a key it
// writes there.
struct FormKey {
    QString form;
    QString key;
};

// The keys the program writes, form by form.
inline QList<FormKey> programFormKeys() {
    return {
        {QString(), QStringLiteral("DateLastUsed")},
        {QStringLiteral("FormAutoMain"), QStringLiteral("ModID")},
        {QStringLiteral("FormVehMainForm"), QStringLiteral("ActivePageIndex")},
        {QStringLiteral("FormVehMainForm"), QStringLiteral("TreeViewWidth")},
        {QStringLiteral("FormVehMainForm/NodeStates"), QStringLiteral("0")},
        {QStringLiteral("FormVehMainForm/NodeStates"), QStringLiteral("12")},
        {QStringLiteral("DlgIIR"), QStringLiteral("Width")},
        {QStringLiteral("DlgIIR"), QStringLiteral("Height")},
        {QStringLiteral("DlgEMailTodoList"), QStringLiteral("sleTo")},
        {QStringLiteral("DlgEMailTodoList"), QStringLiteral("sleCC")},
        {QStringLiteral("DlgEMailTodoList"), QStringLiteral("sleSubject")},
        {QStringLiteral("DlgEMailTodoList"), QStringLiteral("sleLogin")},
        {QStringLiteral("DlgEMailTodoList"), QStringLiteral("sleHost")},
        {QStringLiteral("RpPrinter"), QStringLiteral("PdfFolder")},
        {QStringLiteral("DlgVInfoTab"), QStringLiteral("ActivePageIndex")},
        {QStringLiteral("DlgVehBussUse"), QStringLiteral("ActivePageIndex")},
        {QStringLiteral("DlgVehLoanLease"), QStringLiteral("ActivePageIndex")},
        {QStringLiteral("DlgMaintenance"), QStringLiteral("ActivePageIndex")},
    };
}

// The key as the file holds it: "group/.../key" under the version key.
inline QString wholeKey(const FormKey& k) {
    const QString version = QStringLiteral("Ostrelle Software Corp/Apps/Mobrivex/1.0/");
    return version + (k.form.isEmpty() ? k.key : k.form + u'/' + k.key);
}

// Texts that the old writer or a careless one loses.
inline QList<QString> hardSettingsTexts() {
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c) + QStringLiteral("a1"); // a hex digit after each escape
    QString c1;
    for (char16_t c = 0x7F; c <= 0x9F; ++c)
        c1 += QChar(c);
    return {
        text(u"Tankstelle 🚗 Nord"),
        text(u"👩‍👩‍👧 🇩🇪 \U0010FFFF \U0001F600a1"),
        text(u"e\u0301 a\u0308 \u0915\u094D\u0937 \u0301 leading mark"),
        text(u"line\u2028separator\u2029paragraph\u0085next"),
        text(u"\u00A0no-break at both ends\u00A0"),
        text(u"\u202Fnarrow\u3000ideographic\uFEFFzero-width\uFFFE\uFFFF"),
        QStringLiteral("; , = \" \\ @"),
        QStringLiteral("a, b"),
        QStringLiteral("key=value;comment"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("ends in a backslash\\"),
        QStringLiteral("\\x41 \\n \\101 not escapes"),
        QStringLiteral("@"),
        QStringLiteral("@@"),
        QStringLiteral("@at first"),
        QStringLiteral("@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)"),
        QStringLiteral("@ByteArray(x)"),
        QStringLiteral("@String(x)"),
        QStringLiteral("@Invalid()"),
        QStringLiteral("@Rect(1 2 3 4)"),
        controls,
        c1,
        text(u"nul\0inside"),
        QStringLiteral(" blank first"),
        QStringLiteral("blank last "),
        QStringLiteral(" "),
        QStringLiteral("\ttab\t"),
        QStringLiteral("[not a section]"),
        QStringLiteral("; not a comment"),
        repeatedTo(1000, text(u"Fahrt 🚗, Café ü; = \"x\" \\ ")),
        repeatedTo(1000, QStringLiteral("x")),
        QString(),
    };
}

} // namespace mobrivex::test
