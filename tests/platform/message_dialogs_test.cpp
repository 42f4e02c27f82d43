// The program's message boxes show what they are given as it is written:
// replies, names and paths from outside are never taken for markup, so a tag
// in them neither changes how the message looks nor loads what it names.
#include "outside_text.h"
#include "platform/ui/message_dialogs.h"

#include "qt_print.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

TEST(MessageBoxes, ARealBoxShowsMarkupAsWrittenAndLoadsNothingItNames) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    constexpr int PictureSide = 400;
    ASSERT_TRUE(QImage(PictureSide, PictureSide, QImage::Format_RGB32).save(picture));
    const QString named = QStringLiteral("<img src=") + picture + QLatin1Char('>');
    const QStringList texts = {
        QStringLiteral("554 ") + BoldMarkup,
        QStringLiteral("<font size=7 color=red>Cannot send email.</font>"),
        QStringLiteral("Sorry.  Cannot browse \"javascript:") + named + QStringLiteral("\"."),
        QStringLiteral("<a href=\"file:///etc/passwd\">Open</a> the page file"),
        QStringLiteral("The first line.\n") + BoldMarkup,
    };
    ShownMessageBoxes shown;
    showWarning(texts.at(0));
    showError(texts.at(1));
    showFailure({texts.at(2), QStringLiteral("the database's words")});
    askYesNo(texts.at(3));
    showNotices({Notice::information(texts.at(4))});
    ASSERT_EQ(shown.texts(), texts);
    for (const ShownMessageBoxes::Box& box : shown.boxes()) {
        SCOPED_TRACE(box.text.toStdString());
        EXPECT_TRUE(box.plain);
        EXPECT_LT(box.labelHeight, PictureSide / 4) << "the picture was loaded";
    }
}

TEST(MessageBoxes, ADeviceNamedInAMessageIsNeverRead) {
    expectWithinMemoryBound([] {
        ShownMessageBoxes shown;
        showError(QStringLiteral("554 ") + DeviceMarkup);
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("554 <img src=/dev/zero>")});
    });
}

} // namespace
