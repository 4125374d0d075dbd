// The desktop program: the toolkit, the application object with the command line, appMain.
#include <string>

#include "app/cMain.h"
#include "platform/core/zApp.h"
#include "platform/core/zToolkit.h"

int main(int argc, char** argv) {
    if (!ensureToolkit()) return 1;
    zAppOptions options;
    for (int i = 1; i < argc; ++i) options.cmdLine += (i > 1 ? " " : "") + std::string(argv[i]);
    zApp app(options);
    return appMain(app, cMainSetup{});
}
