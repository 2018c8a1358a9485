#include "platform/runtime/Object.h"

#include <typeinfo>
#include <vector>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace platform
{
namespace
{
struct SlotEntry
{
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Main thread only; slots are reused with a bumped generation so stale handles never match.
struct SlotTable
{
    std::vector<SlotEntry> entries;
    std::vector<uint32_t> freeList;
};

SlotTable& Table()
{
    static SlotTable table;
    return table;
}
} // namespace

Object::Object()
{
    SlotTable& t = Table();
    if (!t.freeList.empty())
    {
        m_slot = t.freeList.back();
        t.freeList.pop_back();
    }
    else
    {
        m_slot = static_cast<uint32_t>(t.entries.size());
        t.entries.push_back({});
    }
    t.entries[m_slot].object = this;
    m_generation = t.entries[m_slot].generation;
}

Object::~Object()
{
    SlotTable& t = Table();
    SlotEntry& e = t.entries[m_slot];
    e.object = nullptr;
    ++e.generation;
    t.freeList.push_back(m_slot);
}

std::string Object::ToString() const
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(*this).name());
}

namespace detail
{
Object* ResolveSlot(uint32_t slot, uint32_t generation)
{
    const SlotTable& t = Table();
    if (slot >= t.entries.size()) return nullptr;
    const SlotEntry& e = t.entries[slot];
    return e.generation == generation ? e.object : nullptr;
}
} // namespace detail
} // namespace platform
