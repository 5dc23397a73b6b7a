#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/disk/host_disk_adapter.h"
#include "platform/posix/fd.h"
#include "platform/seam/ascii.h"
#include "platform/seam/dos_attributes.h"

namespace kestrix {

// Attributes and time stamps.

void HostDisk::SetAttributes(std::string_view path, int attributes) {
    const Resolved r = Resolve(path, Leaf::Optional);
    SetOwnerWrite(r.place.fd.get(), Existing(r.host, ErrorCode::FileNotFound, path),
                  !IsReadOnly(static_cast<uint8_t>(attributes)), std::string(path));
}

// Files.

void HostDisk::Open(std::string_view path, OpenMode mode, int fileNumber) {
    files_.CheckUnused(fileNumber);
    const Resolved r = Resolve(path, Leaf::Required);
    const Place& place = r.place;
    // A name once given keeps its host name, even while its file is gone.
    const std::string host = r.host.value_or(r.parsed.leaf);
    if (CreateUnlessThere(place.fd.get(), host, mode, std::string(path)))
        walker_.names().Named(place, host);
    OpenFile file = OpenRegularFile(place.fd.get(), host, mode, std::string(path));
    // A file bound in from another mount is no part of the drive.
    if (!OnMount(file.at, place.rootDevice, place.rootMount))
        Raise(NoFileCode(mode), std::string(path));
    files_.Add(fileNumber, std::move(file.fd), file.writable);
}

void HostDisk::Delete(std::string_view path) {
    if (DeleteHeldTemporary(path)) return;
    const Resolved r = Resolve(path, Leaf::Optional);
    const std::string& host = Existing(r.host, ErrorCode::FileNotFound, path);
    const struct stat st = EntryOf(r.place, host, HostAction::File, path);
    if (!S_ISREG(st.st_mode)) Raise(ErrorCode::FileNotFound, std::string(path));
    // A read-only file is refused, as DOS refuses it.
    if (!(st.st_mode & S_IWUSR)) Raise(ErrorCode::PermissionDenied, std::string(path));
    // A file the host will not let go of (one bound in from another mount
    // gives EBUSY) is refused as a read-only one is.
    if (::unlinkat(r.place.fd.get(), host.c_str(), 0) != 0)
        RaiseErrno(errno == EBUSY ? EACCES : errno, HostAction::File, std::string(path));
    ForgetTemporary(path);
}

}  // namespace kestrix
