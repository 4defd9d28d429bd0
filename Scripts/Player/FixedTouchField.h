#pragma once
#include "Scripts/Player/TouchField.h"

namespace dh {

// The look area of the alternative rig (PlayerTransform); it behaves exactly like TouchField.
class FixedTouchField : public TouchArea {};

}  // namespace dh
