#include "scripting/LuaMemory.h"

#include <cstdlib>

void* LuaMemory::allocate(void* memory, void* block, std::size_t oldSize, std::size_t newSize) noexcept {
    auto& self = *static_cast<LuaMemory*>(memory);
    // Without a block, Lua passes the kind of object in oldSize, not a size.
    const std::size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        self.used -= held;
        return nullptr;
    }
    if (!self.lifted && newSize > held && self.used - held + newSize > self.limit) {
        self.refused = true;
        return nullptr;
    }
    void* moved = std::realloc(block, newSize);
    if (moved)
        self.used = self.used - held + newSize;
    return moved;
}
