#pragma once

// How tests and benchmarks reach a window's generated form (its Ui:: object). The windows keep the
// form to themselves and name this a friend, so only code that includes this header sees inside.
struct FormAccess {
    template <typename Window> [[nodiscard]] static auto& form(const Window& window) { return *window.ui; }
};
