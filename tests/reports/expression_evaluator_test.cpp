/*
 * Checks the report expression evaluator against tables of expression texts and the results they
 * must give, first with no data and then over in-memory datasets. Each case prepares a fresh
 * TRpEvaluator and compares Value() with the expected result, by kind first and then by the field
 * that kind fills. Field names resolve only after SetDataSets has been given a list. Aggregates
 * need Reset, then one Value() per record with SetAggregate(true), then a last Value() with the
 * flag off to read the total. The last tests replay report columns over sample records and check
 * the function library's registered entries.
 */
#include "fake_dataset.h"
#include "platform/core/clock.h"
#include "reports/engine/expression_evaluator.h"
#include "reports/engine/expression_functions.h"

#include <gtest/gtest.h>

using namespace mobrivex;
using test::FakeDataSet;

namespace {

// Short builders for expected results, so each table row fits on one line; S reads its literal as
// UTF-8.
TRpEvResult I(qint64 v) {
    return TRpEvResult::Integer(v);
}
TRpEvResult F(double v) {
    return TRpEvResult::Float(v);
}
TRpEvResult S(const char* v) {
    return TRpEvResult::String(QString::fromUtf8(v));
}
TRpEvResult B(bool v) {
    return TRpEvResult::Boolean(v);
}
TRpEvResult E() {
    return TRpEvResult::Error();
}

// One table row: the expression text and the result it must evaluate to.
struct Case {
    QString text;
    TRpEvResult expected;
};

// Kind is compared with ASSERT, so a wrong kind ends the comparison before reading a value field
// that kind does not fill. Two errors match whatever else they hold. Floats are compared within a
// few units in the last place, so computed values such as 4.0 / 3 still match.
void expectSame(const TRpEvResult& actual, const TRpEvResult& expected) {
    ASSERT_EQ(static_cast<int>(actual.Kind), static_cast<int>(expected.Kind));
    switch (expected.Kind) {
    case TRpEvKind::Integer:
        EXPECT_EQ(actual.IntegerValue, expected.IntegerValue);
        break;
    case TRpEvKind::Float:
        EXPECT_DOUBLE_EQ(actual.FloatValue, expected.FloatValue);
        break;
    case TRpEvKind::String:
        EXPECT_EQ(actual.StringValue, expected.StringValue);
        break;
    case TRpEvKind::Boolean:
        EXPECT_EQ(actual.BooleanValue, expected.BooleanValue);
        break;
    case TRpEvKind::Error:
        break;
    }
}

// Evaluates once per record with the aggregate flag set, as a report run
// does for every detail, then reads the result.
TRpEvResult aggregated(const QString& text, FakeDataSet& data) {
    // SetDataSets gets a pointer to this list, which is declared before the evaluator and so
    // outlives it within this function.
    const TRpDataSetList sets{&data};
    TRpEvaluator evaluator;
    evaluator.SetDataSets(&sets);
    evaluator.Prepare(text);
    // Reset empties any running totals before the first record is counted.
    evaluator.Reset();
    data.ForEachRow([&] {
        // The flag is cleared after each counted step, so the closing Value() only reads the
        // totals; ResetStartsAggregatesAgain shows that a read with the flag off counts nothing.
        evaluator.SetAggregate(true);
        evaluator.Value();
        evaluator.SetAggregate(false);
    });
    return evaluator.Value();
}

// Three records covering every field type the evaluator is tested on: Amount sums to 6, Price to
// 7.0, Name runs from a to c, and Flag is false only on the second record. Note is a memo that
// holds text only on the first record. Notes sits beside it so a test can show that the bare name
// is read as not followed by es, while [Notes] reads the field.
FakeDataSet sampleData() {
    return FakeDataSet(
        QStringLiteral("Data"),
        {{QStringLiteral("Amount"), TRpFieldType::Integer},
         {QStringLiteral("Price"), TRpFieldType::Float},
         {QStringLiteral("Name"), TRpFieldType::String},
         {QStringLiteral("Flag"), TRpFieldType::Boolean},
         {QStringLiteral("Note"), TRpFieldType::Memo},
         {QStringLiteral("Day"), TRpFieldType::Date},
         {QStringLiteral("Notes"), TRpFieldType::String}},
        {{1, 1.5, QStringLiteral("b"), true, QStringLiteral("x\ny"), QDate(2024, 3, 5),
          QStringLiteral("n1")},
         {2, 2.5, QStringLiteral("a"), false, QString(), QDate(2024, 3, 6), QStringLiteral("n2")},
         {3, 3.0, QStringLiteral("c"), true, QString(), QDate(2024, 3, 7), QStringLiteral("n3")}});
}

} // namespace

TEST(RpEvaluator, ExpressionTable) {
    // While this clock is alive, TIME and DATE are expected to give its moment, so 14:07:09 prints
    // as 2:07:09 PM.
    const FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // Splitting at the first operator of a level explains several results: 10 - 4 - 3 is 10 - (4 -
    // 3) = 9, and 10 - 2 + 3 is 10 - (2 + 3) = 5. Integer division truncates toward zero (-7 / 2
    // is -3). Integers stay within the signed 32-bit range, so 2147483647 + 1 is an error while
    // -2147483647 - 1 is not. An empty text gives a single blank, and blanks alone give an error.
    const QList<Case> cases = {
        // Operators split at the first operator of a level, right-associatively.
        {"10 - 4 - 3", I(9)},
        {"10 - 2 + 3", I(5)},
        {"2 * 3 + 1", I(7)},
        {"1 + 2 * 3", I(7)},
        {"(1 + 2) * 3", I(9)},
        {"((2))", I(2)},
        {"7 / 2", I(3)},
        {"-7 / 2", I(-3)},
        {"7.0 / 2", F(3.5)},
        {"1 / 0", E()},
        {"1.0 / 0", E()},
        {"'ab' + 'cd'", S("abcd")},
        {"'ab' + 1", E()},
        {"'a' - 'b'", E()},
        {"TRUE + TRUE", E()},
        {"-5", I(-5)},
        {"- 5", I(-5)},
        {"+5", I(5)},
        {"--5", E()}, // the second minus splits
        {"-1.5", F(-1.5)},
        {"not (1 = 1)", B(false)},
        {"NOT FALSE", B(true)},
        {"not 'a'", E()},
        {"5 * -3", E()}, // the minus splits the text first
        {"", S(" ")},
        {"   ", E()},
        // Comparisons.
        {"1 < 2", B(true)},
        {"2 <= 2", B(true)},
        {"3 > 4", B(false)},
        {"3 >= 4", B(false)},
        {"1 = 1.0", B(true)},
        {"1 <> 2", B(true)},
        {"'a' < 'b'", B(true)},
        {"'B' < 'a'", B(true)},
        {"TRUE = TRUE", B(true)},
        {"TRUE <> FALSE", B(true)},
        {"TRUE < FALSE", E()},
        {"'1' = 1", E()},
        {"1 = 2 = 3", E()},
        // "or" and "and": bitwise on integers, logical on booleans.
        {"6 or 3", I(7)},
        {"6 and 3", I(2)},
        {"1 OR 2 and 3", I(3)},
        {"TRUE and FALSE", B(false)},
        {"TRUE or FALSE", B(true)},
        {"1.5 or 1", E()},
        {"'a' and 'b'", E()},
        {"Color", E()}, // no " or " without blanks, and no dataset
        // Numbers.
        {"007", I(7)},
        {"1.", F(1.0)},
        {"1e5", F(100000.0)},
        {"1.5E3", F(1500.0)},
        {"1e-5", E()}, // the minus splits
        {"1.2.3", E()},
        {"12abc", E()},
        {"1e", E()},
        {"2147483647", I(2147483647)},
        {"2147483648", E()},
        {"99999999999999999999", E()},
        {"2147483647 + 1", E()},
        {"65536 * 65536", E()},
        {"-2147483647 - 1", I(-2147483647LL - 1)},
        {"-(-2147483647 - 1)", E()},
        {"(-2147483647 - 1) / (0 - 1)", E()},
        {"1e308 * 10", E()},
        {"1e999", E()},
        // Factors.
        {"'a + b'", S("a + b")},
        {"'", S("")},
        {"'abc", E()},
        {"(1 + 2", E()},
        {"()", E()},
        {"[x", E()},
        {"#", E()},
        {"FOO(1)", E()},
        {"FOO", E()},
        // The library.
        {"IF(1 = 1, 'a', 'b')", S("a")},
        {"if(1 = 2, 'a', 'b')", S("b")},
        {"IF(TRUE, 1, 1 / 0)", I(1)},
        {"IF(1, 'a', 'b')", E()},
        {"IF(TRUE, 1)", E()},
        {"STR(42)", S("42")},
        {"STR(-1.5)", S("-1.5")},
        {"STR(0.0001)", S("0.0001")},
        {"STR(0.00001)", S("1E-5")},
        {"STR(1.0E14)", S("100000000000000")},
        {"STR(1.0E15)", S("1E15")},
        {"STR(1.0 / 3)", S("0.333333333333333")},
        {"STR(TRUE)", S("True")},
        {"STR('x')", E()},
        {"STR(1, 2)", E()},
        {"UPPER('abc')", S("ABC")},
        {"LOWER('AbC')", S("abc")},
        {"PRETTY('hELLO wORLD')", S("Hello world")},
        {"PRETTY('')", S("")},
        {"UPPER(1)", E()},
        {"UPPER(COPY('hello', 1, 2)) + '!'", S("HE!")},
        {"TIME", S("2:07:09 PM")},
        {"DATE", S("3/5/24")},
        {"TIME(1)", E()},
        {"COPY('abcdef', 2, 3)", S("bcd")},
        {"COPY('a,b', 1, 3)", S("a,b")},
        {"COPY('abc', 2, 10)", S("bc")},
        {"COPY('abc', 4, 1)", S("")},
        {"COPY('abc', 5, 1)", E()},
        {"COPY('abc', 0, 1)", E()},
        {"COPY('abc', 1, -1)", E()},
        {"COPY('abc', '1', 1)", E()},
        {"INT(7)", I(7)},
        {"INT(-2.7)", I(-2)},
        {"INT(2147483647.5)", I(2147483647)},
        {"INT(1e10)", E()},
        {"INT(1e300)", E()},
        {"INT('a')", E()},
        {"FRAC(2.75)", F(0.75)},
        {"FRAC(3)", F(0.0)},
        {"SQRT(16)", F(4.0)},
        {"SQRT(2.25)", F(1.5)},
        {"SQRT(-1)", E()},
        {"TYPEOF(1)", S("INTEGER")},
        {"TYPEOF(1.5)", S("FLOAT")},
        {"TYPEOF('a')", S("STRING")},
        {"TYPEOF(TRUE)", S("BOOLEAN")},
        {"TYPEOF(1 / 0)", S("ERROR")},
        {"TRUE", B(true)},
        {"false", B(false)},
        {"TRUE()", B(true)},
        {"TRUE(1)", E()},
        {"FORMATNUMERIC('#,0', 1234567)", S("1,234,567")},
        {"FORMATNUMERIC('$,0.00', 1234.5)", S("$1,234.50")},
        {"FORMATNUMERIC('0%', 70.005)", S("70%")},
        {"FORMATNUMERIC('0.00',-3.14159)", S("-3.14")},
        {"FORMATNUMERIC('0.00', -3.14159)", E()}, // after a blank the minus splits
        {"FORMATNUMERIC(1, 2)", E()},
        // Aggregates read without any record.
        {"SUM(1)", E()},
        {"AVERAGE(1)", E()},
        {"MAX(1)", E()},
        {"MIN(1)", E()},
        {"COUNT", I(0)},
        {"COUNT(1)", E()},
    };
    // A fresh evaluator per case keeps one expression's state out of the next. With no datasets
    // set, any field name, such as Color, evaluates to an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TRpEvaluator evaluator;
        evaluator.Prepare(c.text);
        expectSame(evaluator.Value(), c.expected);
    }
}

// Joining a 300-character literal with 'y' gives only the first 255 characters, so neither the
// surplus x's nor the y remain.
TEST(RpEvaluator, StringsKeepTheirFirst255Characters) {
    TRpEvaluator evaluator;
    evaluator.Prepare(QLatin1Char('\'') + QString(300, QLatin1Char('x')) +
                      QStringLiteral("' + 'y'"));
    EXPECT_EQ(evaluator.Value().StringValue, QString(255, QLatin1Char('x')));
}

// Fifty nested parentheses still evaluate to 1. Five thousand levels of parentheses, a chain of
// 5000 additions, 5000 minus signs or 5000 nots must each come back as an error value rather than
// end the process.
TEST(RpEvaluator, DeepNestingIsAnErrorNotACrash) {
    TRpEvaluator evaluator;
    evaluator.Prepare(QString(50, QLatin1Char('(')) + QLatin1Char('1') +
                      QString(50, QLatin1Char(')')));
    expectSame(evaluator.Value(), I(1));
    for (const QString& deep :
         {QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')')),
          QStringLiteral("1") + QStringLiteral(" + 1").repeated(5000),
          QString(5000, QLatin1Char('-')) + QLatin1Char('1'),
          QStringLiteral("not ").repeated(5000) + QStringLiteral("TRUE")}) {
        evaluator.Prepare(deep);
        expectSame(evaluator.Value(), E());
    }
}

// Amount exists in both datasets and reads Data's first value, 1, while OTHER.amount reaches the
// second dataset's 40. Dataset and field names match whatever their case. A date field reads as a
// short date string, and a memo is refused as a value.
TEST(RpEvaluator, FieldsOfTheDataSets) {
    FakeDataSet data = sampleData();
    FakeDataSet other(QStringLiteral("Other"), {{QStringLiteral("Amount"), TRpFieldType::Integer}},
                      {{40}});
    const TRpDataSetList sets{&data, &other};
    const QList<Case> cases = {
        {"Amount", I(1)},        {"amount * 10", I(10)},  {"Data.Amount", I(1)},
        {"OTHER.amount", I(40)}, {"Missing.Amount", E()}, {"Data.Missing", E()},
        {"Price", F(1.5)},       {"Name + '!'", S("b!")}, {"Flag", B(true)},
        {"Day", S("3/5/24")},    {"[Note]", E()}, // memos are not values
        {"Notes", E()},                           // read as not "es"
        {"[Notes]", S("n1")},    {"Nothing", E()},        {"Amount(1)", E()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TRpEvaluator evaluator;
        evaluator.SetDataSets(&sets);
        evaluator.Prepare(c.text);
        expectSame(evaluator.Value(), c.expected);
    }
    // With no dataset list at all, a field name is an error rather than an empty value.
    TRpEvaluator withoutDataSets;
    withoutDataSets.Prepare(QStringLiteral("Amount"));
    expectSame(withoutDataSets.Value(), E());
}

// Worked through the three records: SUM(IF(Amount = 2, Price, Amount)) starts at integer 1,
// becomes float 3.5 when Price 2.5 arrives, and ends at 6.5. SUM(IF(Flag, Amount, TRUE)) adds 1
// and 3 and skips the second record's TRUE, giving 4. AVERAGE of the same still divides by all
// three records, giving 4 / 3. MAX ignores a later string, but SUM turns into an error on one.
TEST(RpEvaluator, AggregatesOverRecords) {
    const QList<Case> cases = {
        {"SUM(Amount)", I(6)},
        {"sum(Data.Amount)", I(6)},
        {"AVERAGE(Amount)", F(2.0)},
        {"COUNT", I(3)},
        {"MAX(Amount)", I(3)},
        {"MIN(Amount)", I(1)},
        {"MAX(Name)", S("c")},
        {"MIN(Name)", S("a")},
        {"MIN(Flag)", B(false)},
        {"MAX(Flag)", B(true)},
        {"SUM(Price)", F(7.0)},
        {"SUM(Amount) + COUNT", I(9)},
        {"SUM(Name)", E()},
        {"SUM(Flag)", E()},
        {"SUM(Amount, 1)", E()},
        {"MAX(Amount, 1)", E()},
        // The first value fixes the total; an integer meeting a float total
        // (or the other way round) makes it a float.
        {"SUM(IF(Amount = 2, Price, Amount))", F(6.5)},
        {"SUM(IF(Amount = 1, Price, Amount))", F(6.5)},
        {"MAX(IF(Amount = 2, 9.5, Amount))", F(9.5)},
        // Later booleans are skipped, a later string spoils the sum.
        {"SUM(IF(Flag, Amount, TRUE))", I(4)},
        {"SUM(IF(Flag, Amount, 'x'))", E()},
        {"AVERAGE(IF(Flag, Amount, TRUE))", F(4.0 / 3)},
        {"MAX(IF(Flag, Amount, 'x'))", I(3)},
        {"SUM(2147483647 + 0 * Amount)", E()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each case runs over a fresh copy of the three sample records.
        FakeDataSet data = sampleData();
        expectSame(aggregated(c.text, data), c.expected);
    }
}

// One counted step over the first record makes SUM 1, and further reads with the flag off leave it
// at 1. After Reset, the sum is an error until a record is counted again. Unprepare leaves the
// evaluator unprepared, and its Value is then an error.
TEST(RpEvaluator, ResetStartsAggregatesAgain) {
    FakeDataSet data = sampleData();
    const TRpDataSetList sets{&data};
    TRpEvaluator evaluator;
    evaluator.SetDataSets(&sets);
    evaluator.Prepare(QStringLiteral("SUM(Amount)"));
    EXPECT_TRUE(evaluator.IsAggreg());
    evaluator.SetAggregate(true);
    evaluator.Value();
    evaluator.SetAggregate(false);
    expectSame(evaluator.Value(), I(1));
    expectSame(evaluator.Value(), I(1)); // reading does not count
    evaluator.Reset();
    expectSame(evaluator.Value(), E());

    evaluator.Prepare(QStringLiteral("Amount + 1"));
    EXPECT_FALSE(evaluator.IsAggreg());
    evaluator.Unprepare();
    EXPECT_FALSE(evaluator.Prepared());
    expectSame(evaluator.Value(), E());
}

// The maintenance log report's warranty column.
TEST(RpEvaluator, WarrantyExpiredExpression) {
    // Read per record with no aggregate step. Worked through the five rows: WarrMile 0 gives Yes,
    // and WarrMon 0 gives Yes. Then 50000 > 3000 + 48000 is false and gives No, 52000 > 51000
    // gives Yes, and 51000 > 51000 is false and gives No. Each comparison is parenthesised so that
    // it is evaluated before the or that joins them.
    const QString warranty = QStringLiteral(
        "if((WarrMile = 0) or (WarrMon = 0) or (COR > (WarrMile + MileDone)), ' Yes ', ' No ')");
    FakeDataSet log(QStringLiteral("QueryMLog"),
                    {{QStringLiteral("COR"), TRpFieldType::Integer},
                     {QStringLiteral("MileDone"), TRpFieldType::Integer},
                     {QStringLiteral("WarrMile"), TRpFieldType::Integer},
                     {QStringLiteral("WarrMon"), TRpFieldType::Integer}},
                    {{50000, 48000, 0, 12},
                     {50000, 48000, 3000, 0},
                     {50000, 48000, 3000, 12},
                     {52000, 48000, 3000, 12},
                     {51000, 48000, 3000, 12}});
    const QStringList expected = {QStringLiteral(" Yes "), QStringLiteral(" Yes "),
                                  QStringLiteral(" No "), QStringLiteral(" Yes "),
                                  QStringLiteral(" No ")};
    const TRpDataSetList sets{&log};
    TRpEvaluator evaluator;
    evaluator.SetDataSets(&sets);
    evaluator.Prepare(warranty);
    QStringList printed;
    log.ForEachRow([&] { printed << evaluator.Value().StringValue; });
    EXPECT_EQ(printed, expected);
}

// The business report's totals and percentages.
TEST(RpEvaluator, BusinessUsePercentages) {
    const QString business = QStringLiteral("(0.5 + 100  *  SUM(BussDistance))  /  "
                                            "SUM(BussDistance + CommDistance + PersonalDistance)");
    const QString commuter = QStringLiteral(
        "(0.5 + 100  *  SUM(QueryBDisLog.CommDistance))  /  SUM(QueryBDisLog.BussDistance + "
        "QueryBDisLog.CommDistance + QueryBDisLog.PersonalDistance)");
    const QString personal = QStringLiteral(
        "(0.5 + 100  *  SUM(QueryBDisLog.PersonalDistance))  /  SUM(QueryBDisLog.BussDistance + "
        "QueryBDisLog.CommDistance + QueryBDisLog.PersonalDistance)");
    auto trips = [](QList<QVariantList> rows) {
        return FakeDataSet(QStringLiteral("QueryBDisLog"),
                           {{QStringLiteral("BussDistance"), TRpFieldType::Integer},
                            {QStringLiteral("CommDistance"), TRpFieldType::Integer},
                            {QStringLiteral("PersonalDistance"), TRpFieldType::Integer}},
                           std::move(rows));
    };
    // Worked through the two rows: BussDistance sums to 100, CommDistance to 70, PersonalDistance
    // to 30, and all three to 200. Business is therefore (0.5 + 100 * 100) / 200 = 10000.5 / 200.
    // The unqualified and qualified field names resolve to the same columns.
    FakeDataSet year = trips({{70, 20, 10}, {30, 50, 20}});
    expectSame(aggregated(QStringLiteral("SUM(QueryBDisLog.BussDistance)"), year), I(100));
    expectSame(aggregated(business, year), F(10000.5 / 200));
    expectSame(aggregated(commuter, year), F(7000.5 / 200));
    expectSame(aggregated(personal, year), F(3000.5 / 200));

    // All distances at zero make the divisor 0, and division by zero is an error. With no records,
    // SUM is an error, as the table showed for aggregates read without any record.
    FakeDataSet nothingDriven = trips({{0, 0, 0}});
    expectSame(aggregated(business, nothingDriven), E());
    FakeDataSet noTrips = trips({});
    expectSame(aggregated(business, noTrips), E());
}

TEST(RpFunctionLibrary, HoldsTheEngineFunctions) {
    const QStringList names = {
        QStringLiteral("IF"),      QStringLiteral("STR"),          QStringLiteral("UPPER"),
        QStringLiteral("LOWER"),   QStringLiteral("PRETTY"),       QStringLiteral("TIME"),
        QStringLiteral("DATE"),    QStringLiteral("COPY"),         QStringLiteral("SUM"),
        QStringLiteral("COUNT"),   QStringLiteral("MAX"),          QStringLiteral("MIN"),
        QStringLiteral("AVERAGE"), QStringLiteral("TRUE"),         QStringLiteral("FALSE"),
        QStringLiteral("INT"),     QStringLiteral("FRAC"),         QStringLiteral("SQRT"),
        QStringLiteral("TYPEOF"),  QStringLiteral("FORMATNUMERIC")};
    // The entry count must equal the list's length and every name must be found, so the library
    // holds exactly these twenty functions.
    EXPECT_EQ(FunctionLibrary().Entries().size(), names.size());
    for (const QString& name : names)
        EXPECT_TRUE(FunctionLibrary().Contains(name)) << name.toStdString();
    const TRpLibraryEntry* copy = FunctionLibrary().Find(QStringLiteral("COPY"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Data, QStringLiteral("7SNN"));
    EXPECT_EQ(copy->Description,
              QStringLiteral("COPY(<X>, <St>,<Len>)|Returns a substring of string X"));
    // SUM is registered as an aggregate and COPY is not; this flag is what IsAggreg reports for a
    // prepared expression that uses them.
    EXPECT_TRUE(FunctionLibrary().GetFunction(QStringLiteral("SUM"))->IsAggreg());
    EXPECT_FALSE(FunctionLibrary().GetFunction(QStringLiteral("COPY"))->IsAggreg());
}
