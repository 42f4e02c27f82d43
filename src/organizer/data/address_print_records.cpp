/*
 * Builds the records the address printouts draw, either from businesses read through
 * ReadBusinesses or from personal rows of ResAddr. Each record has a heading and a map from
 * list-field caption to its lines, with memos cut to two lines. It also has the card body lines,
 * which RecordBuilder adds only when they are not blank. ReadAddressPrintRecords picks the source
 * by print type. For people it builds the SQL from the print range and, when asked, from the
 * last-name index range.
 */
#include "organizer/data/address_print_records.h"

#include "platform/core/database.h"
#include "platform/core/locale_provider.h"
#include "platform/core/query.h"
#include "shell/data/shared_stores.h"

#include <memory>
#include <utility>

namespace mobrivex {

QString CardBodyLine::printed() const {
    // A labelled line reads "Label: text". A line without a label, such as a memo's continuation,
    // is indented five blanks, which FitTextToWidth keeps.
    return label.isEmpty() ? QStringLiteral("     ") + text : label + QStringLiteral(": ") + text;
}

QString PrintedDate(const QDate& date) {
    // An invalid date prints as nothing, so no card line is made for it.
    if (!date.isValid())
        return QString();
    // The day is padded to two digits, and no blank follows the comma.
    return QStringLiteral("%1 %2,%3")
        .arg(LocaleProvider::current().longMonthNames.value(date.month() - 1))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

// Gives bounds for last names as an upper-case pair and a lower-case pair, each high bound widened
// with z's. From "b" to "d" gives "B" to "Dzzzz" and "b" to "dzzzz". An empty from starts at "A"
// or "a", and an empty to ends at "zzzzz".
IndexRangeBounds IndexRangeOf(const QString& from, const QString& to) {
    const QString low = from.trimmed();
    const QString high = to.trimmed();
    IndexRangeBounds bounds;
    bounds.upperFrom = low.isEmpty() ? QStringLiteral("A") : low.toUpper();
    bounds.upperTo = high.isEmpty() ? QStringLiteral("zzzzz") : high.toUpper() + "zzzz";
    bounds.lowerFrom = bounds.upperFrom.toLower();
    bounds.lowerTo = high.isEmpty() ? QStringLiteral("zzzzz") : high.toLower() + "zzzz";
    return bounds;
}

namespace {

QString text(Query& q, const char* column) {
    return q.field(QString::fromLatin1(column)).asString();
}

// "City, State Zip": the second line of an address, without a comma or
// blank left hanging at its end.
QString cityLine(const QString& city, const QString& state, const QString& zip) {
    QString line = city;
    if (!city.isEmpty())
        line += QStringLiteral(", ");
    if (!state.isEmpty())
        line += state + QLatin1Char(' ');
    line += zip;
    // City "Springfield" with no state or zip first gives "Springfield, ", and the trailing blank
    // and comma are cut.
    while (line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char(',')))
        line.chop(1);
    return line;
}

QStringList addressLines(const QString& street, const QString& second) {
    // An empty second line is left out, so an address with no city line prints on one line.
    return second.isEmpty() ? QStringList{street} : QStringList{street, second};
}

// An address on one line, for a card: its parts joined by ", ", an empty
// part left out.
QString oneLineAddress(const QStringList& parts) {
    QStringList given;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            given << part.trimmed();
    return given.join(QStringLiteral(", "));
}

bool isBlank(const QStringList& lines) {
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            return false;
    return true;
}

class RecordBuilder {
public:
    explicit RecordBuilder(AddressPrintRecord& record) : record_(record) {}

    void value(const QString& name, const QStringList& lines) {
        // insert replaces any earlier value stored under the same name.
        record_.values.insert(name, lines);
    }
    void value(const QString& name, const QString& line) { value(name, QStringList{line}); }
    void memoValue(const QString& name, const QStringList& lines) {
        // The list shows at most the first two memo lines. An empty memo still gets one empty
        // line, so its cell exists.
        value(name, lines.mid(0, 2).isEmpty() ? QStringList{QString()} : lines.mid(0, 2));
    }
    void cardLine(const QString& label, const QString& text) {
        // Blank values make no card line, so a card lists only what is filled in.
        if (!text.trimmed().isEmpty())
            record_.cardLines << CardBodyLine{label, text};
    }
    void cardMemo(const QString& label, const QStringList& lines) {
        // A memo whose lines are all blank is skipped whole, but blank lines inside a filled memo
        // are kept. Only the first line carries the label.
        if (isBlank(lines))
            return;
        for (int i = 0; i < lines.size(); ++i)
            record_.cardLines << CardBodyLine{i == 0 ? label : QString(), lines.at(i)};
    }

private:
    AddressPrintRecord& record_;
};

AddressPrintRecord businessRecord(const BusinessRecord& business) {
    AddressPrintRecord record;
    RecordBuilder b(record);
    record.heading = business.BusinessName;
    const QString& street = business.Addr;
    const QString cityPart = cityLine(business.City, business.State, business.Zip);

    b.value(QStringLiteral("Business Name"), record.heading);
    b.value(QStringLiteral("Contact Person"), business.Contacts);
    b.value(QStringLiteral("Phone 1"), business.Phone1);
    b.value(QStringLiteral("Phone 2"), business.Phone2);
    b.value(QStringLiteral("Mobile"), business.Mobile);
    b.value(QStringLiteral("Pager"), business.Pager);
    b.value(QStringLiteral("Fax"), business.Fax);
    b.value(QStringLiteral("Email"), business.Email);
    b.value(QStringLiteral("Web URL"), business.WebURL);
    b.value(QStringLiteral("Address"), addressLines(street, cityPart));
    b.memoValue(QStringLiteral("Hours of Operation"), business.OpHours);
    b.memoValue(QStringLiteral("Map Direction"), business.MapDirection);
    b.memoValue(QStringLiteral("Notes"), business.Note);

    // The cards use these shorter labels. A card address joins the street, the city line and the
    // country on one line, while the list address has no country.
    const std::pair<const char*, const QString*> cardLines[] = {
        {"Contacts", &business.Contacts}, {"Phone1", &business.Phone1},
        {"Phone2", &business.Phone2},     {"Mobile", &business.Mobile},
        {"Pager", &business.Pager},       {"Fax", &business.Fax},
        {"Email", &business.Email},       {"WebUrl", &business.WebURL}};
    for (const auto& [label, value] : cardLines)
        b.cardLine(QString::fromLatin1(label), *value);
    b.cardLine(QStringLiteral("Address"), oneLineAddress({street, cityPart, business.Country}));
    b.cardMemo(QStringLiteral("Hours of Operation"), business.OpHours);
    b.cardMemo(QStringLiteral("Map Direction"), business.MapDirection);
    b.cardMemo(QStringLiteral("Notes"), business.Note);
    return record;
}

// A personal address in two lines; the country follows the city line.
QStringList personalAddress(Query& q, const char* street, const char* city, const char* state,
                            const char* zip, const char* country) {
    QString second = cityLine(text(q, city), text(q, state), text(q, zip));
    const QString land = text(q, country);
    // The country follows the city line after a comma, or stands alone when there is no city line.
    if (!land.isEmpty())
        second = second.isEmpty() ? land : second + QStringLiteral(", ") + land;
    return addressLines(text(q, street), second);
}

// The numbers of a person: the list names them Home and Work, the cards H
// and B.
struct PersonalNumber {
    const char* home;
    const char* work;
    const char* column; // the home column; the work one adds "Comp"
    const char* homeCard;
    const char* workCard;
};
const PersonalNumber PersonalNumbers[] = {
    {"Home Phone 1", "Work Phone 1", "Phone1", "H Phone 1", "B Phone 1"},
    {"Home Phone 2", "Work Phone 2", "Phone2", "H Phone 2", "B Phone 2"},
    {"Home Mobile", "Work Mobile", "Mobile", "H Mobile", "B Mobile"},
    {"Home Pager", "Work Pager", "Pager", "H Pager", "B Pager"},
    {"Home Fax", "Work Fax", "Fax", "H Fax", "B Fax"},
    {"Home Email", "Work Email", "Email", "H Email", "B Email"},
};

QString homeNumber(Query& q, const PersonalNumber& number) {
    return text(q, number.column);
}

QString workNumber(Query& q, const PersonalNumber& number) {
    // For example "Phone1" becomes "Phone1Comp".
    return text(q, (QByteArray(number.column) + "Comp").constData());
}

AddressPrintRecord personalRecord(Query& q) {
    AddressPrintRecord record;
    RecordBuilder b(record);
    const QString last = text(q, "LastName");
    const QString first = text(q, "FirstName");
    // The heading is "Last, First" even when either part is empty.
    record.heading = last + QStringLiteral(", ") + first;
    const QString birthday = PrintedDate(q.field(QStringLiteral("Birthday")).asDate());
    const QString anniversary = PrintedDate(q.field(QStringLiteral("Anniversary")).asDate());
    const QStringList home = personalAddress(q, "Addr", "City", "State", "Zip", "Country");
    const QStringList work =
        personalAddress(q, "AddrComp", "CityComp", "StateComp", "ZipComp", "CountryComp");
    const QStringList notes = q.field(QStringLiteral("Note")).asLines();

    b.value(QStringLiteral("Last Name"), last);
    b.value(QStringLiteral("First Name"), first);
    // Each number gives two list values, a home one and a work one.
    for (const PersonalNumber& number : PersonalNumbers) {
        b.value(QString::fromLatin1(number.home), homeNumber(q, number));
        b.value(QString::fromLatin1(number.work), workNumber(q, number));
    }
    b.value(QStringLiteral("Company"), text(q, "CompanyName"));
    b.value(QStringLiteral("Spouse"), text(q, "Spouse"));
    b.value(QStringLiteral("Children"), text(q, "Children"));
    b.value(QStringLiteral("Birthday"), birthday);
    b.value(QStringLiteral("Marriage Day"), anniversary);
    b.value(QStringLiteral("Home Address"), home);
    b.value(QStringLiteral("Work Address"), work);
    b.memoValue(QStringLiteral("Notes"), notes);

    // The cards list the home phones, mobile and pager, then the work ones;
    // then the home fax and e-mail, then the work ones.
    const auto cardNumbers = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            b.cardLine(QString::fromLatin1(PersonalNumbers[i].homeCard),
                       homeNumber(q, PersonalNumbers[i]));
        for (int i = from; i < to; ++i)
            b.cardLine(QString::fromLatin1(PersonalNumbers[i].workCard),
                       workNumber(q, PersonalNumbers[i]));
    };
    // Rows 0 to 3 are the two phones, the mobile and the pager; rows 4 and 5 are the fax and the
    // e-mail.
    cardNumbers(0, 4);
    cardNumbers(4, 6);
    b.cardLine(QStringLiteral("Company Name"), text(q, "CompanyName"));
    b.cardLine(QStringLiteral("Spouse"), text(q, "Spouse"));
    b.cardLine(QStringLiteral("Children"), text(q, "Children"));
    b.cardLine(QStringLiteral("Birthday"), birthday);
    b.cardLine(QStringLiteral("Anniversary"), anniversary);
    b.cardLine(QStringLiteral("Residence"), oneLineAddress(home));
    b.cardLine(QStringLiteral("Office"), oneLineAddress(work));
    b.cardMemo(QStringLiteral("Notes"), notes);
    return record;
}

QList<AddressPrintRecord> businessRecords(Database& db, const AddressPrintSettings& s) {
    BusinessSelection selection;
    // A current-name print reads only that business, and a selection filters by category only when
    // one is set. Any other range reads every business, ordered by name.
    if (s.range == AddressPrintRange::CurrentName)
        selection.bizId = s.currentBusinessKey;
    else if (s.range == AddressPrintRange::Selection && s.categoryId >= 0)
        selection.category = s.categoryId;
    selection.orderBy = {QStringLiteral("BusinessName")};
    QList<AddressPrintRecord> records;
    for (const StoredBusiness& stored : ReadBusinesses(db, selection))
        records << businessRecord(stored.business);
    return records;
}

std::unique_ptr<Query> personalQuery(Database& db, const AddressPrintSettings& s, bool indexRange) {
    QString sql = QStringLiteral(
        "SELECT * FROM ResAddr WHERE (CategoryNo = 0 OR CategoryNo = 3 OR CategoryNo = 4)");
    const bool current = s.range == AddressPrintRange::CurrentName;
    // A current-name print ignores the index range. The range tests both the upper-case and the
    // lower-case bounds from IndexRangeOf, so last names that begin in either case fall within it.
    if (current)
        sql += QStringLiteral(" AND ResId = :ResId");
    else if (indexRange)
        sql += QStringLiteral(" AND ((LastName >= :para1 AND LastName <= :para2)"
                              " OR (LastName >= :para3 AND LastName <= :para4))");
    // Sorting ignores letter case while the range comparison does not; ResId breaks ties between
    // equal names.
    sql += QStringLiteral(" ORDER BY LastName COLLATE NOCASE, ResId");
    auto q = std::make_unique<Query>(db, sql);
    if (current) {
        q->setInteger(QStringLiteral("ResId"), s.currentPersonalKey);
    } else if (indexRange) {
        const IndexRangeBounds bounds = IndexRangeOf(s.indexFrom, s.indexTo);
        q->setString(QStringLiteral("para1"), bounds.upperFrom);
        q->setString(QStringLiteral("para2"), bounds.upperTo);
        q->setString(QStringLiteral("para3"), bounds.lowerFrom);
        q->setString(QStringLiteral("para4"), bounds.lowerTo);
    }
    return q;
}

} // namespace

Result<QList<AddressPrintRecord>>
ReadAddressPrintRecords(Database& db, const AddressPrintSettings& settings, bool indexRange) {
    return guardDatabase(db, QStringLiteral("read the address book"), [&] {
        // Business printing ignores indexRange.
        if (settings.printType == AddressPrintType::Business)
            return businessRecords(db, settings);
        const auto q = personalQuery(db, settings, indexRange);
        q->open();
        QList<AddressPrintRecord> records;
        // Each row the query returns becomes one record, in the query's order.
        for (; !q->eof(); q->next())
            records << personalRecord(*q);
        return records;
    });
}

} // namespace mobrivex
