#pragma once

#include <cstddef>

// The Lua state's allocator, with a cap on what the script holds. While lifted (inside our own
// functions, whose results must not raise a Lua error across C++ frames) the cap does not apply;
// the script's next allocation meets it again. A refusal is remembered, so the run ends with a
// message even when the script caught the error.
struct LuaMemory {
    std::size_t limit = 0;
    std::size_t used = 0;
    bool lifted = false;
    bool refused = false;

    static void* allocate(void* memory, void* block, std::size_t oldSize, std::size_t newSize) noexcept;
};

// Lifts the cap for its lifetime.
class LiftedCap {
public:
    explicit LiftedCap(LuaMemory& memory)
        : m_memory(memory)
        , m_was(memory.lifted) {
        m_memory.lifted = true;
    }
    ~LiftedCap() { m_memory.lifted = m_was; }
    LiftedCap(const LiftedCap&) = delete;
    LiftedCap& operator=(const LiftedCap&) = delete;

private:
    LuaMemory& m_memory;
    bool m_was;
};
