/*
 * Mounts a size-limited tmpfs on a temporary folder, only when that folder was made, and detaches
 * it lazily on destruction so open files cannot block the unmount.
 */
#include "small_disk.h"

#include <QFile>
#include <sys/mount.h>

namespace mobrivex::test {

SmallDisk::SmallDisk(qint64 bytes) {
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    mounted_ =
        folder_.isValid() && ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(),
                                     "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_)
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

} // namespace mobrivex::test
