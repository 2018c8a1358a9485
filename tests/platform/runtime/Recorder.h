#pragma once
// A component that writes each lifecycle callback it receives into a shared journal.
#include "platform/runtime/Component.h"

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
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    Journal journal;
    std::string label;
    int updates = 0;
    int fixedUpdates = 0;

private:
    void Note(const char* what) { journal->push_back(label + "." + what); }
};

inline Journal NewJournal() { return std::make_shared<std::vector<std::string>>(); }
} // namespace platform::test
