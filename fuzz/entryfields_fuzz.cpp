// Feeds arbitrary bytes to the entry fields' outside inputs: mask merging
// and stripping, command table files and stored tables, date and time texts.
#include "entryfields/core/command_tables.h"
#include "entryfields/core/field_exceptions.h"
#include "entryfields/models/picture_mask_engine.h"
#include "fuzz_checks.h"

#include <QString>
#include <cstdint>

using namespace mobrivex;

namespace {

// Built once on first use and then reused by every input.
const TFldIntlSup& intl() {
    static const TFldIntlSup settings;
    return settings;
}

// Mask on the first line, raw value text after it; the option byte picks the
// data type, the kind and the justification.
void fuzzMask(std::uint8_t options, const QString& input) {
    // Only the first newline splits the text. "99/99\n1234" gives mask "99/99" and raw "1234";
    // with no newline, all of it is the mask and raw is empty.
    const qsizetype split = input.indexOf(QLatin1Char('\n'));
    const QString mask = split < 0 ? input : input.left(split);
    const QString raw = split < 0 ? QString() : input.mid(split + 1);
    if (mask.isEmpty())
        return;
    TFldPictureBase pb(intl());
    // 0xB5 gives Numeric (bit 7), type 5 % FldDataTypeCount (low four bits), no right justify (bit
    // 6), and (0xB5 >> 4) & 3 = 3 decimal places.
    pb.setKind(options & 0x80 ? FldKind::Numeric : FldKind::Picture);
    pb.setDataType(static_cast<FldDataType>((options & 0x0F) % FldDataTypeCount));
    pb.setMask(mask);
    pb.SetRightJustify(options & 0x40);
    pb.SetDecimalPlaces((options >> 4) & 0x03);
    // Read after the mask and options are set; every text checked below must keep exactly this
    // length.
    const int length = pb.maxLength();

    const QString merged = pb.Merge(raw);
    require(merged.size() == length);
    pb.setText(merged);
    const QString stripped = pb.GetEditText();
    require(pb.Merge(stripped).size() == length);
    pb.FormatNumericMask();
    require(pb.text().size() == length);
    pb.AlignDecimal();
    require(pb.text().size() == length);
    pb.RestoreFormatting();
    require(pb.text().size() == length);
    pb.IsBlank();
    require(pb.GetDisplayText({}).size() == length);
    pb.CaretToTextEnd();
    require(pb.caret() >= 0 && pb.caret() <= length);
    // Empty raw gives -3, so the check covers a negative position being held within 0..length.
    pb.SetCaretPosition(static_cast<int>(raw.size()) - 3);
    require(pb.caret() >= 0 && pb.caret() <= length);
    // After the mask changes, the merge is checked against the new maxLength, not the old length.
    pb.ChangeMask(raw.isEmpty() ? mask : raw);
    require(pb.Merge(mask).size() == pb.maxLength());
}

void fuzzCommandTables(const QByteArray& bytes) {
    TFldCommandTable table;
    try {
        table.LoadFromText(QString::fromUtf8(bytes), QStringLiteral("fuzz"));
    } catch (const ECommandFileError&) {
        // A load that throws must leave the table empty and named "(Unknown)".
        require(table.Count() == 0 && table.TableName == QStringLiteral("(Unknown)"));
        return;
    }
    TFldCommandTable again;
    // The table's own text must load back to the same entries.
    again.LoadFromText(table.ToText(), QStringLiteral("again"));
    require(again.entries() == table.entries());

    TFldCommandProcessor processor;
    try {
        processor.ReadTableList(bytes);
    } catch (const ECmdProcessorError&) {
        // A failed table list must still leave exactly three tables.
        require(processor.TableCount() == 3);
    }
    // Bytes are taken in pairs and an odd last byte is skipped; the second byte keeps only bits 1
    // to 3, so it is even and from 0 to 14.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        processor.Translate(static_cast<std::uint8_t>(bytes[i]),
                            static_cast<std::uint8_t>(bytes[i + 1]) & 0x0E);
}

void fuzzDateTexts(const QString& input) {
    const qsizetype split = input.indexOf(QLatin1Char('\n'));
    if (split < 0)
        return;
    const QString picture = input.left(split);
    const QString text = input.mid(split + 1);
    const DayNumber day = intl().DateStringToDayNumber(picture, text, 1950);
    // Any text gives NoDate or a day in range.
    require(day == NoDate || (day >= MinDayNumber && day <= MaxDayNumber));
    const SecondsOfDay t = intl().TimeStringToSeconds(picture, text);
    require(t == NoTime || (t >= 0 && t < SecondsPerDay));
    // Even NoDate and NoTime must be written out as exactly as many characters as the picture has.
    require(intl().DayNumberToDateString(picture, day, false).size() == picture.size());
    require(intl().SecondsToTimeString(picture, t, false).size() == picture.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the target and the second holds the mask options; the rest is the
    // input.
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2),
                           static_cast<qsizetype>(size - 2));
    // Only the text forms are capped at 600 UTF-16 units; the command tables get all the bytes.
    const QString text = QString::fromUtf8(bytes).left(600);
    switch (data[0] % 3) {
    case 0:
        fuzzMask(data[1], text);
        break;
    case 1:
        fuzzCommandTables(bytes);
        break;
    default:
        fuzzDateTexts(text);
        break;
    }
    return 0;
}
