#pragma once
// The ad package's self-creating single-instance base: a lock around check-and-create, and a
// quitting guard set once any instance is destroyed.
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

#include <mutex>
#include <string>
#include <typeinfo>

namespace TovikAds
{
namespace detail
{
std::string QualifiedName(const std::type_info& type);
}

template <class T>
class Singleton : public platform::Component
{
public:
    /// The one T: the registered one, else the one found in the loaded scenes, else a new
    /// keep-alive object carrying it. nullptr (with a warning) once any T was destroyed.
    static T* Instance()
    {
        if (applicationIsQuitting)
        {
            platform::Log::Warning("[Singleton] Instance '" + detail::QualifiedName(typeid(T)) +
                                   "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        if (!_instance)
        {
            _instance = platform::FindObjectOfType<T>();
            if (platform::FindObjectsOfType<T>().size() >= 2)
            {
                platform::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 "
                                     "singleton! Reopenning the scene might fix it.");
                return _instance.Get();
            }
            if (!_instance)
            {
                const std::string typeName = detail::QualifiedName(typeid(T));
                auto& go = platform::GameObject::Create("~" + typeName);
                _instance = &go.AddComponent<T>();
                platform::DontDestroyOnLoad(go);
                platform::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                                    go.ToString() + "' was created with DontDestroyOnLoad.");
            }
            else
                platform::Log::Info("[Singleton] Using instance already created: " + _instance->gameObject().Name());
        }
        return _instance.Get();
    }

    /// Any instance going away means the application is quitting: never create one again.
    void OnDestroy() override { applicationIsQuitting = true; }

protected:
    static inline platform::Ref<T> _instance;
    // Re-entrant, so a T whose Awake reads Instance() does not deadlock its own creation.
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};
} // namespace TovikAds
