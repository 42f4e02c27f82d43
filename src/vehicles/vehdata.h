#pragma once

#include <QString>

namespace mobrivex {

// The description of a maintenance template item; empty when there is no such
// item or the table cannot be read.
QString TemplateDescription(int mid);

} // namespace mobrivex
