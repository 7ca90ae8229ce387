// A work window folder reaches the folders below it, never the main window above.
#if !__has_include("hazards/EdycjaZagr.h")                                                                             \
                   || !__has_include("workplaces/PP.h") || !__has_include("platform/gui/FormBase.h")
#error "hazards cannot include its own folder or those below it"
#endif
#if __has_include("shell/Main.h")
#error "hazards may not include shell"
#endif
