/*
 * Repeats check, prompt and answer until the path's drive passes or the user quits. The caller's
 * rule decides which failures get a prompt and which keys lead to another check.
 */
#include "engine/drive_retry.h"

#include <optional>

#include "engine/drive_check.h"
#include "platform/seam/drive_letters.h"

namespace kestrix {

namespace {

// With unexplainedNotReady false, a failure that has no prompt of its own draws nothing.
std::optional<RunPrompt> PromptFor(DriveCheckResult code, const RetryRule& rule) {
    const std::optional<DrivePromptKind> kind = DrivePrompt(code);
    if (!kind) {
        if (rule.unexplainedNotReady) return RunPrompt::NotReady;
        return std::nullopt;
    }
    return *kind == DrivePromptKind::WriteProtected ? RunPrompt::WriteProtected
                                                    : RunPrompt::NotReady;
}

DriveCheckResult Check(GlobalState& g, const std::string& path, const RetryRule& rule) {
    const DriveCheckResult code = DriveCheck(g, g.StartDirectory, path, DriveCheckMode::Writable);
    if (code != DriveCheckResult::Ok || !rule.directoryToo) return code;
    const DriveCheckResult there =
        DriveCheck(g, g.StartDirectory, path, DriveCheckMode::DirectoryExists);
    // Every failure here becomes NotReady, so PromptFor finds a prompt whatever the rule says.
    return there == DriveCheckResult::Ok ? there : DriveCheckResult::NotReady;
}

}  // namespace

bool RetryUntilWritable(GlobalState& g, const std::string& path, RunPrompts& prompts,
                        const RetryRule& rule) {
    // Without checkFirst the caller must already have drawn a prompt, as the loop starts by
    // waiting for its answer.
    bool check = rule.checkFirst;
    for (;;) {
        if (check) {
            const DriveCheckResult code = Check(g, path, rule);
            // Has to follow the check, which makes the start directory's drive current again, and
            // precede Show, which may name this drive.
            g.CurrentDrive = DriveNumberOfPath(path).value_or(0);
            if (code == DriveCheckResult::Ok) return true;
            if (const std::optional<RunPrompt> prompt = PromptFor(code, rule))
                prompts.Show(*prompt);
        }
        const PromptAnswer answer = prompts.Answer();
        if (answer == PromptAnswer::Quit) return false;
        // Another key without otherKeyChecks only waits again, with no check and no redraw.
        check = answer == PromptAnswer::Continue || rule.otherKeyChecks;
    }
}

}  // namespace kestrix
