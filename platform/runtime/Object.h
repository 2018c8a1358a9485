#pragma once
// Base of scene objects and components, and the weak handle through which game code holds them.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace platform
{
/// Base of everything that lives in a scene. Each object owns a slot in a global handle table;
/// the slot's generation changes when the object dies, so every Ref to it reads as empty.
class Object
{
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique for the object's lifetime; reused slots get a new generation.
    uint32_t Slot() const { return m_slot; }
    uint32_t Generation() const { return m_generation; }
    /// Text form used in log lines: the name followed by the type.
    virtual std::string ToString() const;
    /// Grows with the end of every object: whoever keeps plain pointers beside its handles
    /// needs to check the handles again only after it changed.
    static uint64_t Destructions() { return s_destructions; }
    /// Whether some object ended since `seen` was last brought up to date; brings it up to date.
    static bool EndedSince(uint64_t& seen)
    {
        if (seen == s_destructions) return false;
        seen = s_destructions;
        return true;
    }

private:
    uint32_t m_slot;
    uint32_t m_generation;
    static inline uint64_t s_destructions = 0;
};

namespace detail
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

inline SlotTable& Slots()
{
    static SlotTable table;
    return table;
}

/// Looks a slot up; nullptr when the generation no longer matches. Inline: every handle read
/// comes through here.
inline Object* ResolveSlot(uint32_t slot, uint32_t generation)
{
    const std::vector<SlotEntry>& entries = Slots().entries;
    if (slot >= entries.size()) return nullptr;
    const SlotEntry& e = entries[slot];
    return e.generation == generation ? e.object : nullptr;
}
} // namespace detail

/// Weak handle to an Object (or to an interface an Object implements). False once destroyed.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(T& p) { Reset(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other)
    {
        Reset(other.Get());
    }

    void Reset(T* p = nullptr)
    {
        m_ptr = p;
        m_slot = 0;
        m_generation = 0;
        if (!p) return;
        const Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            o = p;
        else
            o = dynamic_cast<const Object*>(p);
        if (!o)
        {
            m_ptr = nullptr;
            return;
        }
        m_slot = o->Slot();
        m_generation = o->Generation();
    }

    /// The object, or nullptr once it was destroyed.
    T* Get() const
    {
        if (!m_ptr) return nullptr;
        return detail::ResolveSlot(m_slot, m_generation) ? m_ptr : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Identity comparison; two dead handles compare equal (both read as empty).
    template <class U>
    bool operator==(const Ref<U>& o) const
    {
        return static_cast<const void*>(AsObject()) == static_cast<const void*>(o.AsObject());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    const Object* AsObject() const
    {
        T* p = Get();
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return p;
        else
            return dynamic_cast<const Object*>(p);
    }

private:
    T* m_ptr = nullptr;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};
} // namespace platform
