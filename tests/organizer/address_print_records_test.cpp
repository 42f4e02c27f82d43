/*
 * Tests how records for address printing are chosen and formatted: by range, category and index
 * letters, for businesses and for people. Each record carries a heading, a map from field caption
 * to text lines used by the list layout, and card body lines used by the card layout. The fixture
 * holds an OrganizerData and default settings that each test changes before reading, and the
 * headings helper passes the index-range flag through.
 */
#include "organizer/data/address_print_records.h"
#include "organizer_fixture.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using namespace mobrivex::test;

namespace {

class AddressPrintRecords : public ::testing::Test {
protected:
    OrganizerData data;
    AddressPrintSettings settings;

    QStringList headings(bool indexRange = false) {
        const auto records = ReadAddressPrintRecords(data.db(), settings, indexRange);
        EXPECT_TRUE(records.ok());
        QStringList result;
        for (const AddressPrintRecord& record : records.value())
            result << record.heading;
        return result;
    }
};

TEST_F(AddressPrintRecords, BusinessesByRange) {
    const int garage = data.addBusiness(QStringLiteral("Garage"), 0);
    data.addBusiness(QStringLiteral("bakery"), 4);
    data.addBusiness(QStringLiteral("Diner"), 4);
    // The headings come back ordered by name ignoring case, although Garage was added first.
    EXPECT_EQ(headings(), (QStringList{"bakery", "Diner", "Garage"}));

    settings.range = AddressPrintRange::Selection;
    settings.categoryId = 4;
    EXPECT_EQ(headings(), (QStringList{"bakery", "Diner"}));
    // A category of -1 stands for all categories.
    settings.categoryId = -1; // "All Categories"
    EXPECT_EQ(headings().size(), 3);

    settings.range = AddressPrintRange::CurrentName;
    settings.currentBusinessKey = garage;
    EXPECT_EQ(headings(), (QStringList{"Garage"}));
    settings.currentBusinessKey = 0;
    // A current business key of 0 matches no business and gives no records.
    EXPECT_TRUE(headings().isEmpty());
}

TEST_F(AddressPrintRecords, BusinessFieldTextsAndCardLines) {
    data.addBusiness(QStringLiteral("Corner Garage"), 0,
                     {{"Contacts", "Ann"},
                      {"Phone1", "555-0100"},
                      {"Addr", "12 Elm Street"},
                      {"City", "Springfield"},
                      {"State", "IL"},
                      {"Zip", "62701"},
                      {"Country", "USA"},
                      {"WebURL", "garage.example"},
                      {"OpHours", "Mon-Fri 8-5\nSat 9-12\nSun closed"}});
    data.addBusiness(QStringLiteral("Plain"), 0, {{"Addr", "1 Road"}});
    const auto records = ReadAddressPrintRecords(data.db(), settings, false).value();
    ASSERT_EQ(records.size(), 2);
    const AddressPrintRecord& garage = records.at(0);
    // The address value is the street line plus a "City, State Zip" line; the country is not part
    // of it.
    EXPECT_EQ(garage.values.value("Address"),
              (QStringList{"12 Elm Street", "Springfield, IL 62701"}));
    // The hours value keeps only the first two lines of the stored text.
    EXPECT_EQ(garage.values.value("Hours of Operation"), (QStringList{"Mon-Fri 8-5", "Sat 9-12"}));
    // An empty field gives one empty string rather than an empty list.
    EXPECT_EQ(garage.values.value("Phone 2"), (QStringList{""}));
    // Without city, state or zip, the second address line is left out.
    EXPECT_EQ(records.at(1).values.value("Address"), (QStringList{"1 Road"}));

    QStringList printed;
    for (const CardBodyLine& line : garage.cardLines)
        printed << line.printed();
    // Empty fields and the name, which is the heading, produce no card line. The address is joined
    // on one line with the country, and each further hours line is indented by five blanks.
    EXPECT_EQ(printed,
              (QStringList{"Contacts: Ann", "Phone1: 555-0100", "WebUrl: garage.example",
                           "Address: 12 Elm Street, Springfield, IL 62701, USA",
                           "Hours of Operation: Mon-Fri 8-5", "     Sat 9-12", "     Sun closed"}));
}

TEST_F(AddressPrintRecords, PersonalAddressesByIndexRangeInEitherCase) {
    settings.printType = AddressPrintType::Personal;
    data.addPerson(QStringLiteral("Adams"), QStringLiteral("Ann"));
    // The lowercase "baker" checks that the index range ignores case.
    data.addPerson(QStringLiteral("baker"), QStringLiteral("Bo"), 3);
    data.addPerson(QStringLiteral("Carter"), QStringLiteral("Cy"), 4);
    data.addPerson(QStringLiteral("Dunn"), QStringLiteral("Di"));
    data.addPerson(QStringLiteral("Brown"), QStringLiteral("Bea"), 1); // not a printed category
    settings.range = AddressPrintRange::Selection;
    const struct {
        const char* from;
        const char* to;
        QStringList printed;
    } cases[] = {
        {"b", "c", {"baker, Bo", "Carter, Cy"}},
        {"B", "C", {"baker, Bo", "Carter, Cy"}},
        {"", "", {"Adams, Ann", "baker, Bo", "Carter, Cy", "Dunn, Di"}},
        {"", "b", {"Adams, Ann", "baker, Bo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.from << "\" to \"" << c.to << '"');
        settings.indexFrom = QString::fromLatin1(c.from);
        settings.indexTo = QString::fromLatin1(c.to);
        // The Brown record in category 1 never appears, even with an empty range.
        EXPECT_EQ(headings(true), c.printed);
    }
    // Empty bounds widen to A through zzzzz, and each bound is given in upper and lower case so
    // names match in either case.
    EXPECT_EQ(IndexRangeOf(QString(), QString()), (IndexRangeBounds{"A", "zzzzz", "a", "zzzzz"}));
    EXPECT_EQ(IndexRangeOf(QStringLiteral("b"), QStringLiteral("c")),
              (IndexRangeBounds{"B", "Czzzz", "b", "czzzz"}));
}

TEST_F(AddressPrintRecords, PersonalFieldTexts) {
    settings.printType = AddressPrintType::Personal;
    data.addPerson(QStringLiteral("Adams"), QStringLiteral("Ann"), 0,
                   {{"Phone1", "555-1"},
                    {"EmailComp", "ann@work.example"},
                    {"Birthday", QDate(1996, 6, 9)},
                    {"Addr", "5 Main St"},
                    {"City", "Salem"},
                    {"Country", "USA"},
                    {"Note", "likes tea"}});
    const auto records = ReadAddressPrintRecords(data.db(), settings, false).value();
    ASSERT_EQ(records.size(), 1);
    const AddressPrintRecord& ann = records.first();
    // The birthday prints as the full month name, a two-digit day and the year after a comma with
    // no blank.
    EXPECT_EQ(ann.values.value("Birthday"), (QStringList{"June 09,1996"}));
    EXPECT_EQ(ann.values.value("Marriage Day"), (QStringList{""}));
    // With no state or zip, the second line joins the city and country with a comma.
    EXPECT_EQ(ann.values.value("Home Address"), (QStringList{"5 Main St", "Salem, USA"}));
    EXPECT_EQ(ann.values.value("Work Email"), (QStringList{"ann@work.example"}));
    QStringList printed;
    for (const CardBodyLine& line : ann.cardLines)
        printed << line.printed();
    // Home fields are prefixed "H" and company fields "B", the home and office addresses print as
    // "Residence" and "Office", and the empty marriage day prints nothing.
    EXPECT_EQ(printed, (QStringList{"H Phone 1: 555-1", "B Email: ann@work.example",
                                    "Birthday: June 09,1996", "Residence: 5 Main St, Salem, USA",
                                    "Notes: likes tea"}));
}

TEST_F(AddressPrintRecords, PersonalCardLinesInTheirOrder) {
    settings.printType = AddressPrintType::Personal;
    QVariantMap numbers;
    // Each of the six home columns and its "Comp" partner gets distinct text, so the printed order
    // shows which field each line came from.
    for (const char* column : {"Phone1", "Phone2", "Mobile", "Pager", "Fax", "Email"}) {
        numbers.insert(QString::fromLatin1(column), QStringLiteral("h-%1").arg(column));
        numbers.insert(QString::fromLatin1(column) + QStringLiteral("Comp"),
                       QStringLiteral("b-%1").arg(column));
    }
    numbers.insert(QStringLiteral("City"), QStringLiteral("Salem"));
    numbers.insert(QStringLiteral("AddrComp"), QStringLiteral("9 Mill Lane"));
    data.addPerson(QStringLiteral("Adams"), QStringLiteral("Ann"), 0, numbers);
    // The order is home phones, company phones, home fax and email, then company fax and email,
    // followed by the addresses.
    const auto records = ReadAddressPrintRecords(data.db(), settings, false).value();
    ASSERT_EQ(records.size(), 1);
    QStringList printed;
    for (const CardBodyLine& line : records.first().cardLines)
        printed << line.printed();
    // An address without its street or its city line leaves no comma hanging.
    EXPECT_EQ(printed,
              (QStringList{"H Phone 1: h-Phone1", "H Phone 2: h-Phone2", "H Mobile: h-Mobile",
                           "H Pager: h-Pager", "B Phone 1: b-Phone1", "B Phone 2: b-Phone2",
                           "B Mobile: b-Mobile", "B Pager: b-Pager", "H Fax: h-Fax",
                           "H Email: h-Email", "B Fax: b-Fax", "B Email: b-Email",
                           "Residence: Salem", "Office: 9 Mill Lane"}));
}

} // namespace
