// Compiles and evaluates any text as an expression over a few records,
// aggregating as a report run does; the result must be a sound value.
#include "fake_dataset.h"
#include "reports/engine/expression_evaluator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace mobrivex;
using test::FakeDataSet;

namespace {

// Built once; its three rows hold the edges: the largest int, -2.5e300, nulls and an empty string.
FakeDataSet& records() {
    static FakeDataSet data(
        QStringLiteral("QueryBDisLog"),
        {{QStringLiteral("BussDistance"), TRpFieldType::Integer},
         {QStringLiteral("Price"), TRpFieldType::Float},
         {QStringLiteral("Name"), TRpFieldType::String},
         {QStringLiteral("Flag"), TRpFieldType::Boolean},
         {QStringLiteral("Note"), TRpFieldType::Memo},
         {QStringLiteral("TripDate"), TRpFieldType::Date},
         {QStringLiteral("Cost"), TRpFieldType::Currency}},
        {{70, 1.5, QStringLiteral("b"), true, QStringLiteral("x"), QDate(2024, 3, 5), 12.5},
         {2147483647, -2.5e300, QStringLiteral("a"), false, QVariant(), QVariant(), -3.25},
         {QVariant(), 0.0, QString(), true, QStringLiteral("y"), QDate(1999, 12, 31), 0.0}});
    return data;
}

// Integer, Boolean and Error results pass as they are, a Float must be finite, and a String must
// be no longer than MaxStringLength; any other kind aborts.
void check(const TRpEvResult& r) {
    const bool sound =
        (r.Kind == TRpEvKind::Integer || r.Kind == TRpEvKind::Boolean ||
         r.Kind == TRpEvKind::Error) ||
        (r.Kind == TRpEvKind::Float && std::isfinite(r.FloatValue)) ||
        (r.Kind == TRpEvKind::String && r.StringValue.size() <= TRpEvResult::MaxStringLength);
    if (!sound)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FakeDataSet& rows = records();
    const TRpDataSetList sets{&rows};
    TRpEvaluator evaluator;
    evaluator.SetDataSets(&sets);
    // Invalid UTF-8 turns into replacement characters, so every input reaches the compiler as some
    // text.
    evaluator.Prepare(
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    evaluator.Reset();
    // Each row is evaluated with aggregation on, so the totals build up as in a report run, and
    // then aggregation is switched off again.
    rows.ForEachRow([&] {
        evaluator.SetAggregate(true);
        check(evaluator.Value());
        evaluator.SetAggregate(false);
    });
    // The value after all the rows is checked, and then again after Reset clears what was
    // gathered.
    check(evaluator.Value());
    evaluator.Reset();
    check(evaluator.Value());
    return 0;
}
