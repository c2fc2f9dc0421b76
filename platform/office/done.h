// The code every office component's method answers when its step succeeded.
#pragma once

namespace office {

inline constexpr int kDone = 0;

}  // namespace office
