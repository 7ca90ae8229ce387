#include "platform/gui/Application.h"
#include "shell/Program.h"

int main(int argc, char** argv)
{
    usePolishLocale();
    RiskApplication application(argc, argv);
    return runDududu(application);
}
