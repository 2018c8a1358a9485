#pragma once
// Base of the shared data assets: made by content, held by std::shared_ptr for the whole run and
// compared by identity.

namespace game
{
class ScriptableObject
{
public:
    ScriptableObject(const ScriptableObject&) = delete;
    ScriptableObject& operator=(const ScriptableObject&) = delete;
    virtual ~ScriptableObject() = default;

protected:
    ScriptableObject() = default;
};
} // namespace game
