/*
 * Holds the prompt's texts and link until init() creates the dialog. SetUrlString must come before
 * init(), which reads appLink once, right after creation.
 */
#include "ads/NativeRateUS.h"

#include "ads/AndroidDialog.h"

namespace TovikAds
{
NativeRateUS::NativeRateUS(std::string title, std::string message, std::string yesButton, std::string noButton)
    : title(std::move(title)), message(std::move(message)), yesButton(std::move(yesButton)),
      noButton(std::move(noButton))
{
}

void NativeRateUS::SetUrlString(std::string url)
{
    appLink = std::move(url);
}

void NativeRateUS::init() const
{
    AndroidDialog::Create(title, message, yesButton, noButton).urlString = appLink;
}
} // namespace TovikAds
