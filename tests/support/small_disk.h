#pragma once

#include <QString>
#include <QTemporaryDir>

namespace mobrivex::test {

// A disk of that many bytes, while it lives: a tmpfs mounted on a folder of
// its own, which fills as a real disk does ("No space left on device", for
// every file on it). Mounting takes root, as CI runs the tests; mounted()
// says whether the disk could be had.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

} // namespace mobrivex::test
