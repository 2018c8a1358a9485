#pragma once
// Builders for physics tests: static boxes, bodies with one collider, and a component that writes
// the trigger callbacks it receives into a shared journal.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/GameObject.h"
#include "support/World.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::test
{
inline BoxCollider& MakeBox(const std::string& name, const Vector3& position, const Vector3& size,
                            int layer = 0, bool trigger = false)
{
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(position);
    g.SetLayer(layer);
    auto& box = g.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
}

/// A sphere body; gravity off unless asked, so motion comes from the test alone.
inline Rigidbody& MakeBall(const std::string& name, const Vector3& position, float radius = 0.25f,
                           bool gravity = false)
{
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(position);
    auto& body = g.AddComponent<Rigidbody>();
    body.SetUseGravity(gravity);
    g.AddComponent<SphereCollider>().SetRadius(radius);
    return body;
}

using Journal = std::shared_ptr<std::vector<std::string>>;
inline Journal NewJournal()
{
    return std::make_shared<std::vector<std::string>>();
}

class TriggerRecorder : public Component
{
public:
    explicit TriggerRecorder(Journal j) : journal(std::move(j)) {}
    void OnTriggerEnter(Collider& other) override { journal->push_back(Name() + " enter " + other.Name()); }
    void OnTriggerExit(Collider& other) override { journal->push_back(Name() + " exit " + other.Name()); }
    Journal journal;
};
} // namespace platform::test
