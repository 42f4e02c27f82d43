// The layer rule over the source tree: the window-free folders (every data/,
// core/ and models/ folder under src/) include no header of Qt's window
// modules (Gui, Widgets, PrintSupport), in whatever spelling, and no header of
// the program's own window side. The build keeps Qt's window modules off
// their include path; this catches the spellings that path would still find
// (<qt6/QtWidgets/...> through the system's own include folder) and says
// where the include is.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QStringList WindowModules = {QStringLiteral("qtgui"), QStringLiteral("qtwidgets"),
                                   QStringLiteral("qtprintsupport")};
const QStringList WindowFreeModules = {QStringLiteral("QtCore"), QStringLiteral("QtNetwork")};
const QStringList WindowFreeFolders = {QStringLiteral("data"), QStringLiteral("core"),
                                       QStringLiteral("models")};

QString sourceDir() {
    return QStringLiteral(MOBRIVEX_SOURCE_DIR);
}

QSet<QString> headerNames(const QString& module) {
    QSet<QString> names;
    for (const QString& name :
         QDir(QDir(QStringLiteral(MOBRIVEX_QT_HEADERS)).filePath(module)).entryList(QDir::Files))
        names.insert(name.toLower());
    return names;
}

// Every header a window module installs and no window-free one does
// (QMessageBox, qwidget.h, QColor ...), in lower case: a name that would
// compile on a file system that ignores case counts too.
const QSet<QString>& windowHeaders() {
    static const QSet<QString> names = [] {
        QSet<QString> all;
        for (const QString& module : {QStringLiteral("QtGui"), QStringLiteral("QtWidgets"),
                                      QStringLiteral("QtPrintSupport")})
            all.unite(headerNames(module));
        for (const QString& module : WindowFreeModules)
            all.subtract(headerNames(module));
        return all;
    }();
    return names;
}

// A header of this program outside the window-free folders ("platform/ui/...").
bool programWindowHeader(const QStringList& parts) {
    return parts.size() >= 3 && QFileInfo(QDir(sourceDir()).filePath(parts.at(0))).isDir() &&
           !WindowFreeFolders.contains(parts.at(1));
}

// Why the line breaks the layer rule; empty when it is no include or a
// window-free one.
QString WindowInclude(const QString& line) {
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"));
    const QRegularExpressionMatch match = include.match(line);
    if (!match.hasMatch())
        return QString();
    const QString header = match.captured(1).trimmed();
    const QStringList parts = header.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (WindowModules.contains(part.toLower()))
            return QStringLiteral("a Qt window module");
    }
    if (!parts.isEmpty() && windowHeaders().contains(parts.last().toLower()))
        return QStringLiteral("a header of a Qt window module");
    if (programWindowHeader(parts))
        return QStringLiteral("the program's window side");
    return QString();
}

} // namespace

TEST(LayerRule, EverySpellingOfAWindowHeaderIsCaught) {
    const struct {
        const char* line;
        bool caught;
    } cases[] = {
        {"#include <QMessageBox>", true},
        {"#include <QtWidgets/QMessageBox>", true},
        {"#include <QtWidgets>", true},
        {"#include \"QtGui/QColor\"", true},
        {"#include <qwidget.h>", true},
        {"#include <QtWidgets/qmessagebox.h>", true},
        {"#include <qt6/QtWidgets/QMessageBox>", true},
        {"  #  include<QtPrintSupport/QPrinter>", true},
        {"#include <QPainter>", true},
        {"#include <QColor>", true},
        {"#include <QGuiApplication>", true},
        {"#include <QtGui>", true},
        {"#include <QPrinter>", true},
        {"#include <qtguiglobal.h>", true},
        {"#include \"platform/ui/message_dialogs.h\"", true},
        {"#include \"reports/engine/report.h\"", true},
        {"#include \"vehicles/printouts/lease_report.h\"", true},
        {"#include <QString>", false},
        {"#include <QtCore/QString>", false},
        {"#include <qstring.h>", false},
        {"#include <QtNetwork/QTcpSocket>", false},
        {"#include <QTcpSocket>", false},
        {"#include <QtCore>", false},
        {"#include \"platform/core/query.h\"", false},
        {"#include \"entryfields/models/entry_model.h\"", false},
        {"#include \"shell/data/program_state.h\"", false},
        {"#include <sqlite3.h>", false},
        {"#include <vector>", false},
        {"// #include <QMessageBox>", false},
        {"QString widget = \"#include <QWidget>\";", false},
    };
    ASSERT_FALSE(windowHeaders().isEmpty()) << "no Qt window headers under " MOBRIVEX_QT_HEADERS;
    for (const auto& c : cases)
        EXPECT_EQ(!WindowInclude(QString::fromLatin1(c.line)).isEmpty(), c.caught) << c.line;
}

TEST(LayerRule, TheWindowFreeFoldersIncludeNoWindowHeader) {
    QStringList broken;
    int files = 0;
    QDirIterator it(sourceDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QStringList folders =
            QDir(sourceDir()).relativeFilePath(QFileInfo(path).path()).split(QLatin1Char('/'));
        if (!std::any_of(folders.begin(), folders.end(),
                         [](const QString& f) { return WindowFreeFolders.contains(f); }))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(path);
        ++files;
        QTextStream in(&file);
        for (int number = 1; !in.atEnd(); ++number) {
            const QString line = in.readLine();
            const QString why = WindowInclude(line);
            if (!why.isEmpty())
                broken << QStringLiteral("%1:%2: %3 (%4)")
                              .arg(QDir(sourceDir()).relativeFilePath(path))
                              .arg(number)
                              .arg(line.trimmed(), why);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(broken.isEmpty()) << "window headers in window-free folders:\n"
                                  << qPrintable(broken.join(QLatin1Char('\n')));
}
