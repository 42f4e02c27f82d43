// Feeds arbitrary bytes to the settings file's reader: whatever it reads, the
// writer writes back so that it reads the same; and any text, as UTF-16
// units, comes back from the writer as it was.
#include "fuzz_checks.h"
#include "platform/core/ini_format.h"

#include <QString>
#include <cstdint>
#include <cstring>

using namespace mobrivex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const IniValues read = readIniText(bytes);
    const IniValues again = readIniText(iniText(read));
    require(again.size() == read.size());
    for (auto [key, value] : read.asKeyValueRange())
        require(again.value(key).text == value.text);

    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    const QString key = QStringLiteral("s/k");
    require(readIniText(iniText({{key, iniValue(text)}})).value(key).text == text);
    return 0;
}
