/*
 * Runs each object action in a queue and deletes its object, either before the first frame or in
 * the middle of the action. The action must then report a null object, keep running without
 * touching it and still leave the queue. Each combination gets its own parent, which deletes the
 * queue at the end of the pass.
 */
#include "QOR/actions/CActionQueue.h"
#include "QOR/actions/CHideAction.h"
#include "QOR/actions/CMoveToBezierAction.h"
#include "QOR/actions/CShowAction.h"
#include "QOR/actions/CVectorAction.h"
#include "support/DetachedEngine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QOR;

// An action whose object is deleted before or while it runs acts on nothing
// (under the address sanitizer this is the check that no freed memory is read).
TEST(CObjectAction, AnObjectDeletedFirstLeavesTheActionActingOnNothing)
{
    qortest::DetachedEngine detached;
    qortest::SetDetachedTimeStep(0.1);
    const Vector v(1, 2, 0);
    const std::function<CObjectAction*(CBaseObject*)> makers[] = {
        [](CBaseObject* o) { return new CHideAction(o, 0.3f, -1.0f); },
        [](CBaseObject* o) { return new CShowAction(o, 0.3f, -1.0f); },
        [&](CBaseObject* o) { return new CMoveByAction(o, 0.3f, v, -1.0f); },
        [&](CBaseObject* o) { return new CMoveToAction(o, 0.3f, v, -1.0f); },
        [&](CBaseObject* o) { return new CScaleByAction(o, 0.3f, v, -1.0f); },
        [&](CBaseObject* o) { return new CScaleToAction(o, 0.3f, v, -1.0f); },
        [&](CBaseObject* o) { return new CMoveToBezierAction(o, 0.3f, v, v, -1.0f); },
    };
    // At 0.1 s a frame, 0 deletes the object before the action has started, and 2 deletes it after
    // about 0.2 s of its 0.3 s.
    for (int deleteAfter : {0, 2})
    {
        for (const auto& make : makers)
        {
            CBaseObject parent("parent");
            CActionQueue* queue = new CActionQueue();
            parent.AddChild(queue);
            // Not added to the parent, so the delete below is its only one.
            CBaseObject* object = new CBaseObject("object");
            CObjectAction* action = make(object);
            queue->AddAction(action);
            for (int frame = 0; frame < 10; ++frame)
            {
                if (frame == deleteAfter)
                {
                    delete object;
                    // Checked before the next update, while the queue still holds the action and
                    // the pointer is valid.
                    EXPECT_EQ(action->GetObject(), nullptr);
                }
                parent.Update();
            }
            EXPECT_TRUE(queue->IsEmpty());
        }
    }
    qortest::SetDetachedTimeStep(0.0);
}
