#pragma once
#include "QOR/gui/CWindowObject.h"

#include <string>

namespace game
{
// The base of the game's own windows. Show and Hide are the window's, each
// followed by "window_show" or "window_hide" when the sound list has that
// sound; a window that opens with a sound of its own replaces Show.
//
// Owners open a window by constructing it with its object name, running its
// set-up, adding it and calling Show; it destroys itself after its hide
// animation (destroy-on-hide).
class CGameWindow : public QOR::CWindowObject
{
public:
    explicit CGameWindow(const std::string& name) : QOR::CWindowObject(name) {}

    virtual void Show();
    // A second Hide, while hiding or once hidden, does nothing and plays nothing.
    virtual void Hide();

protected:
    // Loads a layout into the window. The window keeps its own name even when
    // the layout's root carries an "id": owners tell windows apart by name.
    void LoadLayout(const std::string& path);
};

// Plays the named sound when the sound list has it; silent otherwise.
void PlaySoundIfKnown(const std::string& name);
} // namespace game
