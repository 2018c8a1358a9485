#pragma once
// The ad package's services beside the ads: the reminder notifications carried with the package.
namespace platform
{
class Transform;
}

namespace content
{
/// The notification controller and the reminder texts, under `parent` (the package's root).
void BuildNotifications(platform::Transform& parent);
} // namespace content
