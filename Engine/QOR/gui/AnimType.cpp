/*
 * Maps an animation name to its index by exact match, "pingPong" giving 4; unknown names leave
 * type unchanged.
 */
#include "QOR/gui/AnimType.h"

namespace QOR
{
bool ParseAnimType(const std::string& name, int& type)
{
    static const char* const kNames[] = {"forwardOnce", "backwardOnce", "forwardLoop", "backwardLoop",
                                         "pingPong"};
    for (int i = 0; i < 5; ++i)
        if (name == kNames[i])
        {
            type = i;
            return true;
        }
    return false;
}
} // namespace QOR
