/*
 * Wraps the engine's default file system in one that can fail chosen operations on demand.
 * FaultyDisk's constructor registers faultyVfs as the default. Each file it opens is a FaultyFile
 * followed, in the same allocation, by a file of the real file system, and each guarded method
 * asks injected() whether to fail before passing the call on. A single module-wide Plan, set by
 * arm() and read on every file of every connection, holds the fault, the target count and whether
 * it fired. DiskRoom stands apart and bounds file size through the process's resource limit.
 */
#include "faulty_disk.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/resource.h>

namespace mobrivex::test {

namespace {

// The operations the counter can tell apart; close, unlock, file size, file control and the
// shared-memory calls are never counted.
enum class Operation { Read, Write, Sync, Truncate, Delete, Lock };

// failAt is the n of arm(); counted is how many operations of the fault's kind have passed since
// then; fired stays true once the fault has been given.
struct Plan {
    bool armed = false;
    Fault fault = Fault::IoError;
    int failAt = 0;
    int counted = 0;
    bool fired = false;
};

// Shared by all files of all connections, so operations are counted across them in the order they
// reach the file system.
Plan plan;
// The default file system found when the FaultyDisk was made; every call ends up there.
sqlite3_vfs* realVfs = nullptr;
bool installed = false;

// IoError counts every guarded operation except reads, Unreadable counts only reads, DiskFull only
// writes, and Locked only lock requests.
bool counts(Fault fault, Operation op) {
    switch (fault) {
    case Fault::IoError:
        return op != Operation::Read;
    case Fault::Unreadable:
        return op == Operation::Read;
    case Fault::DiskFull:
        return op == Operation::Write;
    case Fault::Locked:
        return op == Operation::Lock;
    }
    return false;
}

// The extended code names the operation that failed, for example SQLITE_IOERR_FSYNC for a sync.
int ioErrorCode(Operation op) {
    switch (op) {
    case Operation::Read:
        return SQLITE_IOERR_READ;
    case Operation::Write:
        return SQLITE_IOERR_WRITE;
    case Operation::Sync:
        return SQLITE_IOERR_FSYNC;
    case Operation::Truncate:
        return SQLITE_IOERR_TRUNCATE;
    case Operation::Delete:
        return SQLITE_IOERR_DELETE;
    case Operation::Lock:
        return SQLITE_IOERR_LOCK;
    }
    return SQLITE_IOERR;
}

// The error the operation gives, or SQLITE_OK to let it through. An I/O
// error is given once; a full disk and another program's lock stay.
int injected(Operation op) {
    // Operations outside the fault's kind pass without being counted.
    if (!plan.armed || !counts(plan.fault, op))
        return SQLITE_OK;
    const bool lasting = plan.fault != Fault::IoError;
    if (plan.fired && lasting)
        return plan.fault == Fault::DiskFull ? SQLITE_FULL
               : plan.fault == Fault::Locked ? SQLITE_BUSY
                                             : SQLITE_IOERR_READ;
    // Take arm(DiskFull, 3): writes 1 and 2 pass, write 3 fires and gets SQLITE_FULL, and every
    // later write gets it again from the branch above. An I/O error fires once; after that,
    // operations pass and are no longer counted.
    if (plan.fired || ++plan.counted < plan.failAt)
        return SQLITE_OK;
    plan.fired = true;
    switch (plan.fault) {
    case Fault::IoError:
    case Fault::Unreadable:
        return ioErrorCode(op);
    case Fault::DiskFull:
        return SQLITE_FULL;
    case Fault::Locked:
        return SQLITE_BUSY;
    }
    return SQLITE_IOERR;
}

// Our file: the real one lives right behind it, in the same allocation.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->real;
}

const sqlite3_io_methods& realMethods(sqlite3_file* file) {
    return *real(file)->pMethods;
}

// Closing is never failed, so a faulted connection can still release its file.
int fileClose(sqlite3_file* f) {
    return realMethods(f).xClose(real(f));
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = injected(Operation::Read))
        return rc;
    return realMethods(f).xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = injected(Operation::Write))
        return rc;
    return realMethods(f).xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = injected(Operation::Truncate))
        return rc;
    return realMethods(f).xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    if (const int rc = injected(Operation::Sync))
        return rc;
    return realMethods(f).xSync(real(f), flags);
}
// The remaining methods pass straight through to the real file.
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realMethods(f).xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    if (const int rc = injected(Operation::Lock))
        return rc;
    return realMethods(f).xLock(real(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return realMethods(f).xUnlock(real(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return realMethods(f).xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realMethods(f).xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return realMethods(f).xSectorSize(real(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return realMethods(f).xDeviceCharacteristics(real(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realMethods(f).xShmMap(real(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realMethods(f).xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    realMethods(f).xShmBarrier(real(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realMethods(f).xShmUnmap(real(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realMethods(f).xFetch(real(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return realMethods(f).xUnfetch(real(f), offset, page);
}

// Only the members the version defines are set. Version 1 leaves the shared-memory and fetch
// methods null, as the engine expects of a version 1 table.
sqlite3_io_methods faultyMethods(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = fileClose;
    m.xRead = fileRead;
    m.xWrite = fileWrite;
    m.xTruncate = fileTruncate;
    m.xSync = fileSync;
    m.xFileSize = fileSize;
    m.xLock = fileLock;
    m.xUnlock = fileUnlock;
    m.xCheckReservedLock = fileCheckReservedLock;
    m.xFileControl = fileControl;
    m.xSectorSize = fileSectorSize;
    m.xDeviceCharacteristics = fileDeviceCharacteristics;
    if (version >= 2) {
        m.xShmMap = fileShmMap;
        m.xShmLock = fileShmLock;
        m.xShmBarrier = fileShmBarrier;
        m.xShmUnmap = fileShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = fileFetch;
        m.xUnfetch = fileUnfetch;
    }
    return m;
}

// One table of methods per version the real files come with.
const sqlite3_io_methods* methodsFor(int version) {
    // The tables are built once and live for the whole program, since open files keep pointers to
    // them. A real version above 3 gets the version 3 table; one below 1 gets the version 1 table.
    static const sqlite3_io_methods byVersion[] = {faultyMethods(1), faultyMethods(2),
                                                   faultyMethods(3)};
    return &byVersion[std::clamp(version, 1, 3) - 1];
}

// The engine allocates szOsFile bytes for each file, so ours + 1 points at the room for the real
// file right behind the wrapper.
int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<FaultyFile*>(file);
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    const int rc = realVfs->xOpen(realVfs, name, ours->real, flags, outFlags);
    // When the real open leaves no methods, ours has none either, and the engine then does not
    // call close on it.
    ours->base.pMethods =
        ours->real->pMethods ? methodsFor(ours->real->pMethods->iVersion) : nullptr;
    return rc;
}

// Deleting a file is a counted operation, so a commit that fails while removing its journal is
// swept too.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (const int rc = injected(Operation::Delete))
        return rc;
    return realVfs->xDelete(realVfs, name, syncDir);
}

// The rest of the file system passes straight through.
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return realVfs->xDlOpen(realVfs, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out) {
    realVfs->xDlError(realVfs, size, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return realVfs->xDlSym(realVfs, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
    realVfs->xDlClose(realVfs, handle);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return realVfs->xRandomness(realVfs, size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) {
    return realVfs->xSleep(realVfs, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return realVfs->xCurrentTime(realVfs, out);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    return realVfs->xGetLastError(realVfs, size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return realVfs->xCurrentTimeInt64(realVfs, out);
}

// Static, since the engine keeps a pointer to it while it is registered.
sqlite3_vfs faultyVfs{};

} // namespace

QString faultName(Fault fault) {
    switch (fault) {
    case Fault::IoError:
        return QStringLiteral("I/O error");
    case Fault::DiskFull:
        return QStringLiteral("disk full");
    case Fault::Locked:
        return QStringLiteral("locked");
    case Fault::Unreadable:
        return QStringLiteral("unreadable");
    }
    return QString();
}

// Aborts rather than wrap one faulty disk in another. szOsFile is enlarged by the real file's size
// so both fit in one allocation. The second argument of sqlite3_vfs_register makes this the
// default, so databases opened without naming a file system reach it. The plan starts disarmed.
FaultyDisk::FaultyDisk() {
    if (installed)
        std::abort(); // one at a time
    realVfs = sqlite3_vfs_find(nullptr);
    faultyVfs = sqlite3_vfs{};
    faultyVfs.iVersion = 2;
    faultyVfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + realVfs->szOsFile;
    faultyVfs.mxPathname = realVfs->mxPathname;
    faultyVfs.zName = "mobrivex-faulty-disk";
    faultyVfs.xOpen = vfsOpen;
    faultyVfs.xDelete = vfsDelete;
    faultyVfs.xAccess = vfsAccess;
    faultyVfs.xFullPathname = vfsFullPathname;
    faultyVfs.xDlOpen = vfsDlOpen;
    faultyVfs.xDlError = vfsDlError;
    faultyVfs.xDlSym = vfsDlSym;
    faultyVfs.xDlClose = vfsDlClose;
    faultyVfs.xRandomness = vfsRandomness;
    faultyVfs.xSleep = vfsSleep;
    faultyVfs.xCurrentTime = vfsCurrentTime;
    faultyVfs.xGetLastError = vfsGetLastError;
    faultyVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    sqlite3_vfs_register(&faultyVfs, 1);
    installed = true;
    plan = Plan{};
}

// The plan is cleared so a later FaultyDisk starts disarmed.
FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&faultyVfs);
    plan = Plan{};
    installed = false;
}

// With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the process.
DiskRoom::DiskRoom(qint64 bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    set(bytes);
}

// Lifts the limit and restores the signal's default action.
DiskRoom::~DiskRoom() {
    struct rlimit none {
        RLIM_INFINITY, RLIM_INFINITY
    };
    ::setrlimit(RLIMIT_FSIZE, &none);
    ::signal(SIGXFSZ, SIG_DFL);
}

// Only the soft limit is bounded. A negative size is taken as 0, so any write that would grow a
// file fails.
void DiskRoom::set(qint64 bytes) {
    struct rlimit room {
        rlim_t(std::max<qint64>(bytes, 0)), RLIM_INFINITY
    };
    ::setrlimit(RLIMIT_FSIZE, &room);
}

// Arming resets the count and the fired flag, so each run counts from zero.
void FaultyDisk::arm(Fault fault, int n) {
    plan = Plan{true, fault, n, 0, false};
}

// fired is kept, so it can still be read after the run.
void FaultyDisk::disarm() {
    plan.armed = false;
}

bool FaultyDisk::fired() const {
    return plan.fired;
}

} // namespace mobrivex::test
