#pragma once
// Runs a piece of a test in a child process with a mount namespace of its
// own, where it may mount a small tmpfs or make a directory read-only for
// real, or without privileges, where a permission refuses it for real.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kestrix::testing {

// The body's result ("" when it passed, else what failed); nullopt when the
// host does not allow a private mount namespace (the caller skips).
std::optional<std::string> RunInMountNamespace(const std::function<std::string()>& body);

// The body's result as above, in a child process without privileges over
// files: as user and group 65534 (nobody) where the test runs as root, else
// as its own user. Nullopt where the child keeps capabilities (the caller skips).
std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body);
// Gives the tree, links included, to the user RunUnprivileged runs the body
// as, so that only the permissions the test sets refuse it anything. False on failure.
bool GiveToUnprivileged(const std::string& tree);

// Inside the body: mounts a tmpfs of `bytes` over `directory`; makes
// `directory` a read-only bind mount of itself. False on failure.
bool MountSmallTmpfs(const std::string& directory, uint64_t bytes);
bool MountReadOnly(const std::string& directory);
// Makes that read-only mount writable again (the same mount, so that what
// holds it open sees the change).
bool MountWritableAgain(const std::string& directory);

// Outside a namespace: makes `directory` refuse the creation and removal of
// its entries (immutable where we may set that, else without write
// permission), or undoes it. False when neither works for this user.
bool RefuseRemovals(const std::string& directory, bool refuse);

}  // namespace kestrix::testing
