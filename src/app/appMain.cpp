// The application's course: resources, the main window, the message loop.
#include <cfenv>

#include "app/aboutBox.h"
#include "app/cMain.h"
#include "doceditor/insertMakers.h"
#include "doceditor/programViewers.h"
#include "equation/cEqEditor.h"
#include "equation/cEquation.h"
#include "extlib/install.h"
#include "graph/cGraph.h"
#include "platform/core/zApp.h"
#include "shell/buttonArt.h"
#include "shell/menuResources.h"
#include "shell/shellDialogTemplates.h"
#include "viewers/cPicture.h"
#include "viewers/cTable.h"
#include "viewers/viewerKinds.h"

namespace {
// The table a running program's TABLE statement puts into the Draft.
cObject* tableFromProgram(cDocInfo* owner, cVar* const* values, cVar* const* titles, int32_t count) {
    return cTable::cTableFromVariables(owner, values, titles, count);
}
}  // namespace

// Needs no main window: it registers the kinds and hands over the makers, while the equation
// service they rely on is set separately.
void registerObjectKinds() {
    registerGraphKind();
    registerViewerKinds();
    registerEquationKind();
    cProgramViewerMakers makers;
    makers.graph = graphFromProgram;
    makers.table = tableFromProgram;
    setProgramViewerMakers(makers);
    cInsertObjectMakers inserted;
    inserted.equation = newInsertedEquation;
    inserted.picture = insertedPictureFromFile;
    // Asked at each call rather than stored, since cMain sets the equation service only once its
    // frame is built and takes it back at teardown; with no service the answer is false.
    inserted.equationReady = [] {
        cEqEditor* service = equationService();
        return service && service->isReady();
    };
    setInsertObjectMakers(inserted);
}

int32_t appMain(zApp& app, const cMainSetup& setup) {
    // Numeric code gives infinities and NaNs instead of traps.
    std::fenv_t env;
    std::feholdexcept(&env);
    // All registrations come before cMain, whose constructor already builds the menus, shows the
    // splash and reopens the last programs with their embedded objects.
    registerShellResources();
    registerShellDialogs();
    registerButtonBitmaps();
    registerAppDialogs();
    registerObjectKinds();
    installExternalLibraries();
    // After a failed build the constructor has posted quit code 0, so the steps below need no
    // separate error path.
    auto main = std::make_unique<cMain>(setup);
    app.setMainFrame(main.get());
    const int32_t code = app.run();
    // The application holds a plain pointer, so it is cleared before the window is deleted.
    app.setMainFrame(nullptr);
    main.reset();
    return code;
}
