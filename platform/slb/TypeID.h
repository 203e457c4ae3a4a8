#pragma once
#include <cstdint>
#include <string>

namespace SLB
{
// The 31-bit identity of an identity text. Class records, base tables and the
// conversion table are keyed by it; texts are never compared.
uint32_t ComputeTypeId(const char* text);

// The written form of a bound type ("class QOR::Vector", "struct QOR::Color").
// Every bound type specialises it with SLB_TYPE_TEXT; there is no default,
// because the compiler's own names differ from the fixed form identities use.
template <class T> struct TypeText;

template <class T> class TypeID
{
public:
    // "SLB::TypeID<" written form ">::Name".
    static const char* Name()
    {
        static const std::string text = std::string("SLB::TypeID<") + TypeText<T>::value + ">::Name";
        return text.c_str();
    }
    // Computed on first use; 0 means "not yet".
    static uint32_t Id()
    {
        static uint32_t cache = 0;
        if (cache == 0)
            cache = ComputeTypeId(Name());
        return cache;
    }
};
} // namespace SLB

// At global scope.
#define SLB_TYPE_TEXT(Type, Text)                                                                            \
    template <> struct SLB::TypeText<Type>                                                                   \
    {                                                                                                        \
        static constexpr const char* value = Text;                                                           \
    };
