/*
 * Gives tests a screen object that can stand as parent or child, counts updates and draws, records
 * events and runs optional callbacks. Update, Draw and, unless takesKeys is set, OnKeyDown go on
 * to CBaseObject, so the tree below works as usual. Events stop here unless forward is set.
 */
#pragma once
#include "QOR/gui/CBaseObject.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace qortest
{
// A screen object that records what reaches it and can run a reaction.
class Probe : public QOR::CBaseObject
{
public:
    struct Received
    {
        int type;
        std::string name;
        std::string sender;
        bool operator==(const Received& o) const
        {
            return type == o.type && name == o.name && sender == o.sender;
        }
        // GoogleTest finds this by argument-dependent lookup and uses it to print entries when a
        // comparison fails.
        friend void PrintTo(const Received& r, std::ostream* os)
        {
            *os << "{" << r.type << ", " << r.name << ", " << r.sender << "}";
        }
    };

    explicit Probe(const std::string& name, int* deaths = nullptr) : CBaseObject(name), m_Deaths(deaths) {}
    ~Probe() override
    {
        if (m_Deaths)
            ++*m_Deaths;
    }

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override
    {
        // Recorded before the callback runs, so a reaction already sees its own event. The
        // sender's id is stored as text and stays readable after the sender is deleted.
        received.push_back({event.type, event.name, sender ? sender->GetId() : std::string("-")});
        if (onEvent)
            onEvent(event, sender);
        if (forward)
            PassEventToParent(event, sender);
    }

    int Update() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
        int r = CBaseObject::Update();
        // The base update has already run, so a forced result changes what the caller sees but not
        // whether children are updated. A negative updateResult keeps the base result.
        return updateResult >= 0 ? updateResult : r;
    }

    int Draw() override
    {
        ++draws;
        return CBaseObject::Draw();
    }

    int OnKeyDown(int key) override
    {
        if (takesKeys)
            return 2;
        return CBaseObject::OnKeyDown(key);
    }

    std::vector<Received> received;
    std::function<void(QOR::Event, QOR::CBaseObject*)> onEvent;
    std::function<void()> onUpdate;
    bool forward = false; // hands every event up, as sprites and containers do
    bool takesKeys = false;
    int updateResult = -1;
    int updates = 0;
    int draws = 0;

private:
    // Not owned and may be null; the counter must outlive the probe.
    int* m_Deaths;
};

// A clickable box of size w x h centred on its position.
inline Probe* MakeBox(const std::string& name, float x, float y, float w = 100, float h = 100,
                      int* deaths = nullptr)
{
    Probe* p = new Probe(name, deaths);
    p->SetSizeF(w, h, 0);
    p->SetPositionF(x, y, 0);
    p->SetClickable(true);
    return p;
}
} // namespace qortest
