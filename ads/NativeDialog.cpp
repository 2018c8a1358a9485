/*
 * Keeps the four texts and passes them to AndroidDialog on each init() call; constructing the
 * object alone shows nothing.
 */
#include "ads/NativeDialog.h"

#include "ads/AndroidDialog.h"

namespace TovikAds
{
NativeDialog::NativeDialog(std::string title, std::string message, std::string yesButton, std::string noButton)
    : title(std::move(title)), message(std::move(message)), yesButton(std::move(yesButton)),
      noButton(std::move(noButton))
{
}

void NativeDialog::init() const
{
    AndroidDialog::Create(title, message, yesButton, noButton);
}
} // namespace TovikAds
