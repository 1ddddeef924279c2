#pragma once

#include <QString>
#include <cstdint>

// A named 4-byte block of shared memory, scoped to the user, holding one 32-bit value.
// A block that cannot be opened or created reads as 0 and ignores writes.
class SharedBlock {
public:
    explicit SharedBlock(const QString& name);
    ~SharedBlock();
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    [[nodiscard]] std::uint32_t value() const;
    void setValue(std::uint32_t value);

private:
    std::uint32_t* m_view = nullptr;
};
