#pragma once
// Our binding kit over the Lua 5.2 C API: class records by type identity,
// handles for native objects, constructors, methods, float properties, bases
// and checked conversions between them.
#include "slb/Call.h"
#include "slb/Class.h"
#include "slb/ClassInfo.h"
#include "slb/Error.h"
#include "slb/Handle.h"
#include "slb/Lifetime.h"
#include "slb/Manager.h"
#include "slb/TypeID.h"
