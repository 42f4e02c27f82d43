#pragma once

namespace mobrivex {

// The warning every dialog that checks a typed date shows: DateEntryErrorText,
// with the locale's date separator.
void ShowDateEntryError();

} // namespace mobrivex
