/*
 * Reads raw directory records from an open handle in blocks until the host reports the end. Each
 * kept name goes into one shared text, and an entry records where its name starts there, so
 * entries and text must grow together. The type of an entry costs an extra host call only where
 * the record leaves it unknown.
 */
#include "platform/disk/host_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestrix {

namespace {

// The entry's type, asked of the host where the listing does not say.
unsigned char TypeOf(int directory, const dirent64& d) {
    if (d.d_type != DT_UNKNOWN) return d.d_type;
    struct stat st {};
    // A link is looked at itself, so it comes back as unknown and the caller drops it, as it does
    // an entry that has vanished since.
    if (::fstatat(directory, d.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
    return S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
}

}  // namespace

int ReadHostEntries(int directory, std::vector<char>& buffer, HostListing& out) {
    for (;;) {
        const ssize_t n = ::getdents64(directory, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer.data() + at);
            // Step on before any `continue`, or a skipped record would be read forever. Records
            // vary in length, so only `d_reclen` leads to the next.
            at += d->d_reclen;
            if (d->d_name[0] == '.') continue;  // hidden, and "." and ".."
            const unsigned char type = TypeOf(directory, *d);
            if (type != DT_REG && type != DT_DIR) continue;  // system entries are never seen
            const size_t length = std::strlen(d->d_name);
            // The offset is the text's size before the append below, so this must come first.
            out.entries.push_back({static_cast<uint32_t>(out.text.size()),
                                   static_cast<uint16_t>(length),
                                   type,
                                   false,
                                   {},
                                   d->d_ino});
            // The extra byte is the closing NUL, which lets a name be used as a C string straight
            // from the text.
            out.text.append(d->d_name, length + 1);
        }
    }
}

}  // namespace kestrix
