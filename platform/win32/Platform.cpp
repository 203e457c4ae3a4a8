// Our own platform layers; see the folders beside this file.
namespace win32 { int g_platformLinked = 1; }
