#include "ErrorHandler.h"
#include "ProjectInc.h"
#include "StartUp.h"

int main(int argc, char* argv[]) {
    GuardedApplication application(argc, argv);
    TksPrjInfo prjInfo;
    PrjInfo = &prjInfo;
    {
        const StartUp startUp(prjInfo);
        if (startUp.mayRun())
            application.exec();
    }
    PrjInfo = nullptr;
    return 0;
}
