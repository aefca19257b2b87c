// Mesa's software GL driver leaves allocations behind in code it has unloaded, where no
// suppression can name it; the screen tests therefore run without the leak check. Every other
// test binary keeps it, and the engine code they share is leak-checked there.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
