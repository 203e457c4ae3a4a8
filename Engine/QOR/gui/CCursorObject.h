#pragma once
#include "QOR/gui/CGraphicsObject.h"

#include <map>
#include <string>

namespace QOR
{
// The software mouse cursor, held by the engine outside the screen tree and
// drawn after the scenes at the mouse position. Its upper-left corner is the
// hot spot; it is drawn at 0.75 scale.
class CCursorObject : public CGraphicsObject
{
public:
    explicit CCursorObject(const std::string& name);

    // Stores path under name, replacing an earlier entry of that name.
    void SetCursorImage(const std::string& name, const std::string& path);
    const std::map<std::string, std::string>& GetCursorImages() const { return m_Cursors; }
    const std::string& GetCurrentCursor() const { return m_CurrentCursor; }
    // The engine's per-turn step: with any image stored, the texture becomes
    // the image of the first name in name order.
    void UpdateCursorTexture();

    // Shows the engine's cursor object and hides the system cursor, or the
    // reverse. Does nothing to a missing engine or cursor but set the system one.
    static void Show(bool show);

private:
    std::string m_CurrentCursor;
    std::map<std::string, std::string> m_Cursors;
};
} // namespace QOR
