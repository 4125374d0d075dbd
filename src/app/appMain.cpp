// The application's course: resources, the main window, the message loop.
#include <cfenv>

#include "app/aboutBox.h"
#include "app/cMain.h"
#include "equation/cEquation.h"
#include "extlib/install.h"
#include "objects/cGraph.h"
#include "platform/core/zApp.h"
#include "shell/buttonArt.h"
#include "shell/menuResources.h"
#include "shell/shellDialogTemplates.h"
#include "viewers/viewerKinds.h"

int32_t appMain(zApp& app, const cMainSetup& setup) {
    // Numeric code gives infinities and NaNs instead of traps.
    std::fenv_t env;
    std::feholdexcept(&env);
    registerShellResources();
    registerShellDialogs();
    registerButtonBitmaps();
    registerAppDialogs();
    // The kinds of embedded objects the documents read and insert.
    registerGraphKind();
    registerViewerKinds();
    registerEquationKind();
    installExternalLibraries();
    auto main = std::make_unique<cMain>(setup);
    app.setMainFrame(main.get());
    const int32_t code = app.run();
    app.setMainFrame(nullptr);
    main.reset();
    return code;
}
