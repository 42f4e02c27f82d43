// Reads any bytes as the state file a restore keeps beside the data folder,
// as a start reads it. A text taken as a state must be exactly the text a
// restore writes for that state; anything else names only TmpDB folders.
#include "fuzz_checks.h"
#include "shell/backup/data/restore_swap.h"
#include "shell/backup/data/set_lists.h"

#include <QRegularExpression>
#include <cstdint>

using namespace mobrivex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const RestoreStateReading reading = ParseRestoreState(bytes);
    if (reading.state) {
        require(RestoreStateText(*reading.state) == bytes);
        require(reading.state->names.isEmpty() || reading.state->step == QLatin1String("aside"));
        for (const QString& name : reading.state->names)
            require(IsBareFileName(name));
        require(reading.namedFolders.isEmpty());
        return 0;
    }
    static const QRegularExpression folder(QStringLiteral("^TmpDB[0-9]$"));
    for (const QString& name : reading.namedFolders)
        require(folder.match(name).hasMatch());
    QStringList names = reading.namedFolders;
    require(names.removeDuplicates() == 0);
    return 0;
}
