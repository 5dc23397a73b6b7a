#pragma once
// Runs a piece of a test in a child process with a mount namespace of its
// own, where it may mount a small tmpfs or make a directory read-only for real.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kestrix::testing {

// The body's result ("" when it passed, else what failed); nullopt when the
// host does not allow a private mount namespace (the caller skips).
std::optional<std::string> RunInMountNamespace(const std::function<std::string()>& body);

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
