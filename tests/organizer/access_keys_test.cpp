// Every organizer dialog answers each access key with one control, and each
// of its menus with one command.
#include "access_keys.h"
#include "organizer_fixture.h"
#include "organizer_windows.h"
#include "platform/ui/message_dialogs.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

TEST(OrganizerAccessKeys, EachKeyOfADialogOrMenuReachesOneControl) {
    OrganizerData data;
    MessageRecorder messages;
    OrganizerRecords records;
    records.todo = data.addTodo(QDate(2024, 3, 15), QStringLiteral("Wash the car"));
    OrganizerWindows windows(data.db(), records);
    expectUniqueAccessKeys(windows.all());
    EXPECT_EQ(messages.texts(), QStringList());
}

} // namespace
