// A real document pane offscreen on the synthetic catalogue, in a frame of the test app, and
// the helper that fills its seven sections and lays all of them out.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doceditor/cDocEditor.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/zTestApp.h"
#include "shell/documentOptions.h"

// The headers and footers in line-store order (default, first, even header, then the same
// footers), one paragraph each, then the main paragraphs; every section laid out.
void fillSections(cDocEditor& ed, const std::vector<std::string>& headers, const std::vector<std::string>& mainText);

struct paneFixture : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;

    void SetUp() override;
    void TearDown() override;
    // Shows a pane of this class, 600 x 400 pixels.
    template <class T>
    std::unique_ptr<T> makePane() {
        auto ed = std::make_unique<T>(frame.get(), nullptr, options, nullptr);
        ed->move(0, 0, 600, 400);
        ed->show();
        return ed;
    }
};
