/*
 * Empty bodies for the base output's virtual calls, so a run into a plain ReportOutput passes
 * through every step and keeps nothing.
 */
#include "reports/output/report_output.h"

namespace mobrivex {

void ReportOutput::Start(int, int, const QFont&) {}

void ReportOutput::TextOut(long double, long double, const QFont&, const QColor&, TAlignment,
                           const QString&) {}

void ReportOutput::FillRect(const NativeRect&, const QColor&) {}

void ReportOutput::DrawFrame(const TRpFrame&, const NativeRect&) {}

void ReportOutput::DrawShape(TRpShapeType, const QPen&, const QBrush&, const NativeRect&) {}

} // namespace mobrivex
