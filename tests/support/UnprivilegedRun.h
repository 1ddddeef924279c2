#pragma once

#include <QString>
#include <functional>
#include <optional>

// Runs work in a forked child as a user without privileges: as "nobody" when the tests run as
// root (as in CI), where the kernel would otherwise let every open and bind through.
struct UnprivilegedRun {
    bool ran = false;             // false: the child could not drop its privileges
    std::optional<QString> error; // the text of the PlatformError the work raised, if any

    [[nodiscard]] static UnprivilegedRun of(const std::function<void()>& work);
};
