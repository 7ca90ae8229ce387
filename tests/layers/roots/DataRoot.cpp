// The data layer's include root holds its own folder and those below it, never a window's.
#if !__has_include("data/RiskStore.h") || !__has_include("platform/db/Table.h")
#error "data cannot include its own folder or the table layer"
#endif
#if __has_include("platform/gui/FormBase.h")
#error "data may not include platform/gui"
#endif
#if __has_include("shell/Main.h")
#error "data may not include shell"
#endif
