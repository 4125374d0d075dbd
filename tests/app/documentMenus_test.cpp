// The menu items a focused document sets for itself when the menu opens in the desktop program.
#include <gtest/gtest.h>

#include "doceditor/cDocument.h"
#include "equation/cEqEditor.h"
#include "mainFixture.h"
#include "platform/gdi/zResourceBitmaps.h"
#include "platform/menu/zMenu.h"
#include "program/cProgram.h"
#include "shell/commandIds.h"
#include "support/failedEquationService.h"

namespace {

struct documentMenus : mainFixture {
    documentMenus() { doubles = false; }
    bool greyed(int32_t id) { return main->menuBar()->isGreyed(id); }
};

TEST_F(documentMenus, TheFocusedReportSetsItsEditAndInsertItems) {
    start();
    cProgram* p = main->programs()[0];
    command(cmdReportTab);  // the Report
    auto* report = dynamic_cast<cDocument*>(p->reportPane());
    ASSERT_NE(report, nullptr);
    report->setFocus();
    t->driver().idle(300);
    t->driver().type(*report, "text");
    t->driver().idle(300);

    // Cut only with a selection.
    main->onMenuInit();
    EXPECT_TRUE(greyed(cmdCopy));
    EXPECT_FALSE(greyed(cmdDocumentSpelling));
    command(cmdSelectAll);  // Select All
    main->onMenuInit();
    EXPECT_FALSE(greyed(cmdCopy));

    // Insert Equation and Expression only while the equation service is ready.
    EXPECT_FALSE(greyed(cmdInsertEquation));
    EXPECT_FALSE(greyed(cmdInsertExpression));
    cEqEditor* live = equationService();
    ASSERT_NE(live, nullptr);
    std::unique_ptr<cEqEditor> failed = failedEquationService();
    setEquationService(failed.get());
    main->onMenuInit();
    EXPECT_TRUE(greyed(cmdInsertEquation));
    EXPECT_TRUE(greyed(cmdInsertExpression));
    setEquationService(live);
    EXPECT_FALSE(greyed(cmdInsertVariable));
}

TEST_F(documentMenus, StartUpDrawsTheEquationPalettesPictures) {
    start();
    for (int32_t id : {300, 400, 500, 700, 800}) EXPECT_TRUE(zResourceBitmaps::has(id)) << id;
}

}  // namespace
