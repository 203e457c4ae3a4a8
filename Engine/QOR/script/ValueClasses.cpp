/*
 * Binds the small value types that scripts create and pass around: vectors, two kinds of colour,
 * and events. All are collectable and copyable, so unlike screen objects they need no record in
 * ScriptObjects().
 */
#include "QOR/script/ScriptBinding.h"
#include "QOR/script/ScriptInterface.h"

#include <new>

namespace QOR
{
namespace
{
// Lets scripts call Normalize on a colour without changing any of its components.
template <class T> void Unchanged(T*) {}

// A script's data word is never an address: the engine reads some events'
// data as pointers.
Event* MakeEvent(const std::string& name, SLB::Ignored)
{
    // The second argument is accepted but dropped, and the event's data is 0 whatever the script
    // passed.
    return new (std::nothrow) Event(name, 0);
}
} // namespace

// With the last constructor kept, a Vector is made from three floats, and FloatColor and Color
// from a string.
void RegisterValueClasses()
{
    // Each class keeps the constructor registered last.
    SLB::Class<Vector>("Vector")
        .constructor<>()
        .constructor<float, float>()
        .constructor<float, float, float>()
        .collectable()
        .copyable()
        .set("Normalize", &Vector::Normalize)
        .set("DotProduct", &Vector::DotProduct)
        .set("GetLength", &Vector::GetLength)
        .property("x", &Vector::x)
        .property("y", &Vector::y)
        .property("z", &Vector::z);
    SLB::Class<FloatColor>("FloatColor")
        .constructor<>()
        .constructor<float, float, float, float>()
        .constructor<uint32_t>()
        .constructor<std::string>()
        .collectable()
        .copyable()
        .set("SetColor", &FloatColor::SetColor)
        .set("Normalize", &Unchanged<FloatColor>)
        .set("GetPackedColor", &FloatColor::GetPackedColor)
        .property("a", &FloatColor::a)
        .property("r", &FloatColor::r)
        .property("g", &FloatColor::g)
        .property("b", &FloatColor::b);
    // Components go through getters and setters here, where FloatColor exposes them as properties.
    SLB::Class<Color>("Color")
        .constructor<>()
        .constructor<float, float, float, float>()
        .constructor<uint32_t>()
        .constructor<std::string>()
        .collectable()
        .copyable()
        .set("SetColor", &Color::SetColor)
        .set("Normalize", &Unchanged<Color>)
        .set("GetPackedColor", &Color::GetPackedColor)
        .set("GetA", &Color::GetA)
        .set("GetR", &Color::GetR)
        .set("GetG", &Color::GetG)
        .set("GetB", &Color::GetB)
        .set("SetA", &Color::SetA)
        .set("SetR", &Color::SetR)
        .set("SetG", &Color::SetG)
        .set("SetB", &Color::SetB);
    SLB::Class<Event>("Event").constructor(&MakeEvent).collectable().copyable();
}
} // namespace QOR
