#pragma once
// The consent form overlay: consent or refuse; an answering profile consents after a moment.
#include "platform/runtime/Object.h"

#include <functional>

namespace platform
{
class GameObject;
}

namespace platform::vendor
{
class ConsentForm
{
public:
    /// `onAnswer(consented)` runs once, at the click or the automatic answer.
    ConsentForm(bool privacyOptions, bool autoAnswer, double now, std::function<void(bool)> onAnswer);
    ~ConsentForm();
    ConsentForm(const ConsentForm&) = delete;
    ConsentForm& operator=(const ConsentForm&) = delete;

    /// True once answered.
    bool Tick(double now);

private:
    void Answer(bool consented);

    bool m_autoAnswer;
    double m_openedAt;
    bool m_answered = false;
    int m_clicked = -1;
    std::function<void(bool)> m_onAnswer;
    Ref<GameObject> m_root;
};
} // namespace platform::vendor
