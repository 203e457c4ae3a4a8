#pragma once
#include <cstdint>
#include <string>

namespace QOR
{
enum EventType
{
    EVENT_MOUSE_DOWN = 0,
    EVENT_CLICK = 1,
    EVENT_CHILD_MOUSE_MOVE = 2,
    EVENT_KEY_DOWN = 3,
    EVENT_KEY_UP = 4,
    EVENT_MOUSE_ENTER = 5,
    EVENT_MOUSE_LEAVE = 6,
    EVENT_CHECK_ON = 7,
    EVENT_CHECK_OFF = 8,
    EVENT_CONFIRM = 9,
    EVENT_SLIDER_VALUE = 10,
    EVENT_TEXT_CHANGED = 11,
    EVENT_NAMED = 12,
};

// The notification record between objects. data is a pointer-sized word: an
// integer or a pointer, by kind. The sender travels beside it, not inside.
class Event
{
public:
    std::string name;
    intptr_t data = 0;
    int type = 0;

    Event(int type_, intptr_t param) : name("Base Event"), data(param), type(type_) {}
    Event(const std::string& name_, intptr_t param) : name(name_), data(param), type(EVENT_NAMED) {}
    Event(const char* name_, intptr_t param) : name(name_), data(param), type(EVENT_NAMED) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    std::string GetName() const { return name; }
};
} // namespace QOR
