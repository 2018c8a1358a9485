#pragma once
// A component that writes each lifecycle callback it receives into a shared journal.
#include "platform/runtime/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::test
{
using Journal = std::shared_ptr<std::vector<std::string>>;

class Recorder : public Component
{
public:
    Recorder(Journal j, std::string label) : journal(std::move(j)), label(std::move(label)) {}
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", nullptr); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

    Journal journal;
    std::string label;
    int updates = 0;
    int fixedUpdates = 0;
    /// Run after the callback is written down (structure changes in the middle of a walk).
    std::function<void(Recorder&)> onAwake, onEnable, onDisable, onDestroy;

private:
    void Note(const char* what, const std::function<void(Recorder&)>& then)
    {
        journal->push_back(label + "." + what);
        if (then) then(*this);
    }
};

inline Journal NewJournal() { return std::make_shared<std::vector<std::string>>(); }
} // namespace platform::test
