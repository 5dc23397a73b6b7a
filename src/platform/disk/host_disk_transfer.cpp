#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/disk/host_disk_adapter.h"
#include "platform/posix/fd.h"
#include "platform/posix/task_crew.h"
#include "platform/posix/temporary_file_guard.h"
#include "platform/seam/ascii.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/host_text.h"

namespace kestrix {

namespace {

// Whether `host` in the open directory is a directory (never through a link).
bool TakenByDirectory(int directory, const std::string& host) {
    struct stat st {};
    return ::fstatat(directory, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

FileStatus StatusIn(const EntryStat& entry, const Place& place) {
    FileStatus status = StatusOf(entry.st, entry.birth);
    // What lies on another mount is no part of the drive: a system entry to DOS.
    if (!OnMount(entry, place.rootDevice, place.rootMount))
        status.attribute = Bit(DosAttribute::System);
    return status;
}

}  // namespace

// The program's own temporary file goes from the directory it was made in,
// even where that directory was renamed or replaced since, and whatever
// attributes it was given: nothing else is ever removed this way.
bool HostDisk::DeleteHeldTemporary(std::string_view path) {
    if (heldTemporary_.empty() || path != heldTemporary_ || !heldTemporaryDirectory_) return false;
    const std::string& host = heldTemporaryHost_;
    struct stat st {};
    const int directory = heldTemporaryDirectory_->get();
    if (::fstatat(directory, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        RaiseErrno(errno, HostAction::File, std::string(path));
    if (!S_ISREG(st.st_mode)) Raise(ErrorCode::FileNotFound, std::string(path));
    if (::unlinkat(directory, host.c_str(), 0) != 0)
        RaiseErrno(errno, HostAction::File, std::string(path));
    ForgetTemporary();
    return true;
}

bool HostDisk::MayRemove(std::string_view path) {
    const Resolved r = Resolve(path, Leaf::Optional);
    if (!r.host) return true;  // nothing there to keep: the removal finds it gone
    return MayRemoveFrom(r.place.fd.get(),
                         EntryOf(r.place, *r.host, HostAction::File, path).st_uid) &&
           !RemovalBarred(r.place.fd.get(), *r.host);
}

// Beyond DOS.

std::optional<EntryStat> HostDisk::LookAt(const Resolved& r, std::string_view path) {
    if (!r.host) return std::nullopt;
    EntryStat entry;
    if (StatEntry(r.place.fd.get(), r.host->c_str(), entry) != 0) {
        if (errno == ENOENT) return std::nullopt;
        RaiseErrno(errno, HostAction::File, std::string(path));
    }
    return entry;
}

std::optional<FileStatus> HostDisk::Status(std::string_view path) {
    const Resolved r = Resolve(path, Leaf::Optional);
    if (r.parsed.leaf.empty()) return StatusOf(r.place.st);
    const std::optional<EntryStat> entry = LookAt(r, path);
    if (!entry) return std::nullopt;
    return StatusIn(*entry, r.place);
}

namespace {

// Looks at `host` in the directory of `place` and deletes it when `wanted`
// accepts what was seen: `attempt` says what was seen (nothing where there is
// nothing) and whether it went. `path` names it in errors, raised after the
// look is noted.
void DeleteSeen(const Place& place, const std::string& host, std::string_view path,
                const std::function<bool(const FileStatus&)>& wanted, DeleteAttempt& attempt) {
    EntryStat entry;
    if (StatEntry(place.fd.get(), host.c_str(), entry) != 0) {
        if (errno == ENOENT) return;
        RaiseErrno(errno, HostAction::File, std::string(path));
    }
    attempt.seen = StatusIn(entry, place);
    if (!wanted(*attempt.seen)) return;
    if (!S_ISREG(entry.st.st_mode)) Raise(ErrorCode::FileNotFound, std::string(path));
    if (!(entry.st.st_mode & S_IWUSR)) Raise(ErrorCode::PermissionDenied, std::string(path));
    if (::unlinkat(place.fd.get(), host.c_str(), 0) != 0)
        RaiseErrno(errno == EBUSY ? EACCES : errno, HostAction::File, std::string(path));
    attempt.deleted = true;
}

}  // namespace

// A batch of deletes: what it was given and what became of each path.
struct HostDisk::DeleteBatch {
    std::span<const std::string_view> paths;
    const std::function<bool(size_t, const FileStatus&)>& wanted;
    std::vector<DeleteAttempt> attempts;
    std::vector<uint8_t> again;  // bytes, which helpers may set at once: left for later
};

// The files of a batch in one directory, in the batch's order.
struct HostDisk::BatchDirectory {
    Place place;
    std::optional<DirectoryWalker::RunCheck> check;  // made before each delete there
    struct File {
        size_t index;  // in the batch
        std::string host;
    };
    std::vector<File> files;
};

namespace {

using Batch = HostDisk::DeleteBatch;
using BatchDirectory = HostDisk::BatchDirectory;

// A helper's work on a directory's files: each deleted after the check a run
// makes of a directory it keeps; from the first that fails, left for later.
void DeleteIn(const BatchDirectory& directory, Batch& batch) {
    for (size_t f = 0; f < directory.files.size(); ++f) {
        if (!directory.check || !directory.check->Holds()) {
            for (; f < directory.files.size(); ++f) batch.again[directory.files[f].index] = 1;
            return;
        }
        const size_t index = directory.files[f].index;
        try {
            DeleteSeen(
                directory.place, directory.files[f].host, batch.paths[index],
                [&](const FileStatus& status) { return batch.wanted(index, status); },
                batch.attempts[index]);
        } catch (const HostError& e) {
            batch.attempts[index].error = e;
        }
    }
}

void HandOver(std::optional<BatchDirectory>& entered, Batch& batch, TaskCrew& crew) {
    if (!entered) return;
    crew.Add([&batch, directory = std::make_shared<const BatchDirectory>(std::move(*entered))] {
        DeleteIn(*directory, batch);
    });
    entered.reset();
}

}  // namespace

// One look-up of the directory for both the look and the delete, and one
// status of the file: the file deleted is the one `wanted` was shown, unless
// it was replaced in the moment between.
std::optional<FileStatus> HostDisk::DeleteIf(std::string_view path,
                                             const std::function<bool(const FileStatus&)>& wanted) {
    const ParsedPath parsed = Parse(path, true);
    const Place place = walker_.EnterForRun(parsed.drive, parsed.directories);
    if (parsed.leaf.empty()) {
        const FileStatus directory = StatusOf(place.st);
        if (wanted(directory)) Raise(ErrorCode::FileNotFound, std::string(path));
        return directory;
    }
    const std::optional<std::string> host = walker_.names().HostNameOf(place, parsed.leaf);
    if (!host) return std::nullopt;
    DeleteAttempt attempt;
    DeleteSeen(place, *host, path, wanted, attempt);
    if (attempt.deleted) ForgetTemporary(path);
    return attempt.seen;
}

// The directories are entered here, one after another, each once for the
// files of it that follow one another in the batch; helper threads meanwhile
// look at and delete the files of the directories entered before, a
// directory's in order, each after the check a run makes of a directory it
// keeps. Where that fails, the rest of the directory's files are deleted
// afterwards here, one DeleteIf after another. A few dozen directories are
// held open at a time.
std::vector<DeleteAttempt> HostDisk::DeleteEachIf(
    std::span<const std::string_view> paths,
    const std::function<bool(size_t, const FileStatus&)>& wanted) {
    // Fewer files than this are deleted faster than helpers start.
    constexpr size_t kFilesForHelpers = 64;
    constexpr size_t kDirectoriesAtOnce = 64;
    const RunOfFiles run(*this);
    DeleteBatch batch{paths, wanted, std::vector<DeleteAttempt>(paths.size()),
                      std::vector<uint8_t>(paths.size(), 0)};
    {
        TaskCrew crew(paths.size() >= kFilesForHelpers ? tuning_.deleteThreads : 0,
                      kDirectoriesAtOnce);
        std::optional<BatchDirectory> entered;
        for (size_t i = 0; i < paths.size(); ++i) {
            try {
                AddToBatch(batch, i, entered, crew);
            } catch (const HostError& e) {
                batch.attempts[i].error = e;
            }
        }
        HandOver(entered, batch, crew);
        crew.Finish();
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        if (batch.again[i]) DeleteOnItsOwn(batch, i);
        if (batch.attempts[i].deleted) ForgetTemporary(paths[i]);
    }
    return std::move(batch.attempts);
}

void HostDisk::AddToBatch(DeleteBatch& batch, size_t i, std::optional<BatchDirectory>& entered,
                          TaskCrew& crew) {
    const ParsedPath parsed = Parse(batch.paths[i], true);
    if (parsed.leaf.empty()) {
        DeleteOnItsOwn(batch, i);
        return;
    }
    if (!entered || entered->place.drive != parsed.drive ||
        entered->place.components != parsed.directories) {
        HandOver(entered, batch, crew);
        Place place = walker_.EnterForRun(parsed.drive, parsed.directories);
        entered = BatchDirectory{
            std::move(place), walker_.RunCheckOf(parsed.drive, parsed.directories), {}};
    }
    std::optional<std::string> host = walker_.names().HostNameOf(entered->place, parsed.leaf);
    if (host) entered->files.push_back({i, std::move(*host)});
}

void HostDisk::DeleteOnItsOwn(DeleteBatch& batch, size_t i) {
    batch.attempts[i] = DeleteOneAfterAnother(*this, batch.paths.subspan(i, 1),
                                              [&](size_t, const FileStatus& status) {
                                                  return batch.wanted(i, status);
                                              })
                            .front();
}

std::optional<FileStatus> HostDisk::DirectoryStatus(std::string_view directory) {
    try {
        const ParsedPath parsed = Parse(directory, false);
        return StatusOf(walker_.Enter(parsed.drive, parsed.directories).st);
    } catch (const HostError& e) {
        // Nothing there, or no directory: no status.
        if (!e.Is(ErrorCode::PathNotFound)) throw;
        return std::nullopt;
    }
}

std::string HostDisk::JoinHostName(std::string_view directory, std::string_view sourcePath) {
    const Resolved r = Resolve(sourcePath, Leaf::Optional);
    return JoinToken(directory, Existing(r.host, ErrorCode::FileNotFound, sourcePath));
}

std::optional<std::string> HostDisk::DosNameOfHostName(std::string_view directory,
                                                       std::string_view hostName) {
    if (ValidDosForm(hostName) || hostName == "." || hostName == "..") return std::nullopt;
    try {
        const ParsedPath parsed = Parse(directory, false);
        return walker_.names().SoleDosNameOf(walker_.Enter(parsed.drive, parsed.directories),
                                             hostName);
    } catch (const HostError&) {
        return std::nullopt;
    }
}

std::optional<std::string> HostDisk::HostPathText(std::string_view path) {
    try {
        const ParsedPath parsed = Parse(path, true);
        Place place = walker_.Root(parsed.drive);
        std::string host;
        for (const std::string& directory : parsed.directories) {
            const std::optional<std::string> name = walker_.names().HostNameOf(place, directory);
            if (!name) return std::nullopt;
            host.append(*name).append("/");
            walker_.EnterChild(place, directory);
        }
        if (parsed.leaf.empty()) return ShownHostText(host);
        const std::optional<std::string> leaf = walker_.names().HostNameOf(place, parsed.leaf);
        if (!leaf) return std::nullopt;
        return ShownHostText(host.append(*leaf));
    } catch (const HostError&) {
        return std::nullopt;  // a directory on the way is gone or unreadable
    }
}

std::string HostDisk::MakeTemporary(std::string_view directory, int fileNumber) {
    const ParsedPath parsed = Parse(directory, false);
    Place place = walker_.Enter(parsed.drive, parsed.directories);
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t random = 0;
        if (::getrandom(&random, sizeof random, 0) != sizeof random)
            random = static_cast<uint32_t>(attempt * 7919);
        // Hidden, so that no search lists one a SIGKILL left behind, and
        // named for what it is; its owner's alone while it is written.
        const std::string name = TemporaryName(random);
        const StoppingSignalsDeferred deferred;
        Fd fd(::openat(place.fd.get(), name.c_str(),
                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST) continue;
            RaiseErrno(errno, HostAction::File, place.DosPath());
        }
        ForgetTemporary();
        HoldTemporaryFile(place.fd.get(), name);
        // Not named in the directory's table: its path is a host-name token,
        // and no listing shows a hidden name. Named, each temporary would
        // stay there and take an alias, each new one trying every alias before.
        heldTemporary_ = JoinToken(place.DosPath(), name);
        heldTemporaryDirectory_ = place.hold;
        heldTemporaryHost_ = name;
        files_.Add(fileNumber, std::move(fd), true);
        return heldTemporary_;
    }
    Raise(ErrorCode::PathFileAccessError, place.DosPath());
}

// The directory and host name of what a rename moves: the program's own
// temporary file from the directory it was made in, whatever that
// directory's path names since; anything else as its path names it now.
HostDisk::RenameSource HostDisk::SourceOf(const ParsedPath& source, std::string_view from) {
    RenameSource found;
    if (from == heldTemporary_ && heldTemporaryDirectory_) {
        found.hold = heldTemporaryDirectory_;
        found.host = heldTemporaryHost_;
    } else {
        Resolved s = Resolve(source);
        found.host = Existing(s.host, ErrorCode::FileNotFound, from);
        found.hold = s.place.hold;
        found.place = std::move(s.place.fd);
    }
    found.directory = found.place.valid() ? found.place.get() : found.hold->get();
    struct stat st {};
    if (::fstatat(found.directory, found.host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        RaiseErrno(errno, HostAction::File, std::string(from));
    if (!S_ISREG(st.st_mode)) Raise(ErrorCode::PathFileAccessError, std::string(from));
    return found;
}

bool HostDisk::RenameEntry(std::string_view from, std::string_view to, bool replace) {
    const ParsedPath source = Parse(from, true);
    const ParsedPath target = Parse(to, true);
    if (source.drive != target.drive) Raise(ErrorCode::PathFileAccessError, "rename across drives");
    if (source.leaf.empty() || target.leaf.empty())
        Raise(ErrorCode::PathFileAccessError, std::string(to));
    // Even within a step: what is renamed into place lands in the directory
    // its path names now, never in one renamed or replaced meanwhile.
    walker_.Recheck();
    const RenameSource s = SourceOf(source, from);
    const std::string& sourceHost = s.host;

    const Resolved t = Resolve(target);
    std::string targetHost = t.host.value_or(t.parsed.leaf);
    if (IsEncoded(targetHost)) targetHost = DecodeHostName(targetHost);
    const int fromDirectory = s.directory;
    const int toDirectory = t.place.fd.get();
    // The name must still be free as the rename happens: never replace what
    // arrived meanwhile. A file system without that check gets the plain rename.
    int done = replace ? -1
                       : ::renameat2(fromDirectory, sourceHost.c_str(), toDirectory,
                                     targetHost.c_str(), RENAME_NOREPLACE);
    if (done != 0 && !replace && errno == EEXIST) {
        if (TakenByDirectory(toDirectory, targetHost))
            Raise(ErrorCode::PathFileAccessError, std::string(to));
        return false;
    }
    if (done != 0 && (replace || errno == EINVAL)) {
        struct stat existing {};
        const bool taken =
            ::fstatat(toDirectory, targetHost.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        if (taken && S_ISDIR(existing.st_mode))
            Raise(ErrorCode::PathFileAccessError, std::string(to));
        if (taken && !replace) return false;
        done = ::renameat(fromDirectory, sourceHost.c_str(), toDirectory, targetHost.c_str());
    }
    if (done != 0) RaiseErrno(errno == EXDEV ? EBUSY : errno, HostAction::File, std::string(to));
    ForgetTemporary(from);
    walker_.names().Named(t.place, targetHost);
    return true;
}

void HostDisk::FlushDirectory(std::string_view directory) {
    const ParsedPath parsed = Parse(directory, false);
    const Place place = walker_.Enter(parsed.drive, parsed.directories);
    if (::fsync(place.fd.get()) != 0 && errno != EINVAL)
        RaiseErrno(errno, HostAction::File, place.DosPath());
}

}  // namespace kestrix
