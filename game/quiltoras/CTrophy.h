#pragma once
#include "QOR/gui/CBaseObject.h"

#include <string>

namespace quiltoras
{
// What a trophy watches; a trophy is earned when the statistic reaches its value.
enum TrophyType
{
    TROPHY_NEVER = -1, // unknown or missing type: never earned
    TROPHY_LEVEL_COMPLETE = 0,
    TROPHY_TIME_THROW_LEVEL_COMPLETE = 1,
    TROPHY_ALL_STAR = 2,
    TROPHY_HINT_USE = 3,
    TROPHY_WITHOUT_MISTAKES = 4,
    TROPHY_PUT_PATCHES = 5,
    TROPHY_PATCHES_IN_A_ROW = 6,
    TROPHY_TIME_THROW_LEVEL_SCORE = 7,
    TROPHY_LEFT_HAND = 8,
    TROPHY_ALL_TROPHY = 9,
};

// One trophy of a profile: its description from the trophy file and its taken
// mark. A record only, never added to a screen tree; the profile owns it.
class CTrophy : public QOR::CBaseObject
{
public:
    explicit CTrophy(const std::string& name);
    ~CTrophy() override;

    // A name that matches no type leaves the type as it is.
    void SetType(const std::string& type);

    std::string GetImage() const { return m_Image; }
    std::string GetCloseImage() const { return m_CloseImage; }
    // The localized name; the object name stays "Trophy".
    std::wstring GetName() const { return m_TrophyName; }
    std::wstring GetDescription() const { return m_Description; }

    int m_Index = 0;
    std::string m_CloseImage;
    std::string m_Image;
    std::wstring m_TrophyName;
    std::string m_NameKey;
    std::wstring m_Description;
    std::string m_DescriptionKey;
    int m_Type = TROPHY_NEVER;
    int m_Value = 0;
    bool m_Taken = false;
};
} // namespace quiltoras
