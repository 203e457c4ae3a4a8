namespace game { int g_gameLinked = 1; }
