#pragma once
#include <string>

namespace QOR
{
// How frame animations and clips run.
enum AnimType
{
    ANIM_FORWARD_ONCE = 0,
    ANIM_BACKWARD_ONCE = 1,
    ANIM_FORWARD_LOOP = 2,
    ANIM_BACKWARD_LOOP = 3,
    ANIM_PING_PONG = 4,
};

// "forwardOnce", "backwardOnce", "forwardLoop", "backwardLoop", "pingPong",
// exactly; false (type untouched) for any other text.
bool ParseAnimType(const std::string& name, int& type);
} // namespace QOR
