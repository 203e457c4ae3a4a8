// Test programs never unload shared libraries. Graphics and sound drivers are
// loaded and unloaded at run time; once unloaded, the leak checker can no
// longer name the library that owns a leftover block, and then the
// suppressions for system libraries cannot match it. Keeping every library
// loaded until exit leaves their blocks attributable.
extern "C" int dlclose(void*)
{
    return 0;
}
