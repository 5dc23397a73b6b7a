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

}  // namespace kestrix::testing
