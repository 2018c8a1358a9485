/*
 * Gives an object its slot in the global handle table at construction and retires it at
 * destruction, which is how a Ref notices that its target is gone.
 */
#include "platform/runtime/Object.h"

#include <typeinfo>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace platform
{
Object::Object()
{
    detail::SlotTable& t = detail::Slots();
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
    detail::SlotTable& t = detail::Slots();
    detail::SlotEntry& e = t.entries[m_slot];
    e.object = nullptr;
    // A Ref holding slot 3, generation 1 no longer matches once the slot moves to generation 2,
    // even after reuse.
    ++e.generation;
    ++s_destructions;
    t.freeList.push_back(m_slot);
}

std::string Object::ToString() const
{
    int status = 0;
    // The demangled name is malloc'd, so free must release it.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(*this).name());
}
} // namespace platform
