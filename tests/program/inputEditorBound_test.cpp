// The input editor named by a program file stops at its line bound with the editor's message:
// a file of line feeds would otherwise cost the line store gigabytes.
#include <gtest/gtest.h>

#include "program/inputEditorLimit.h"
#include "programWindowFixture.h"

TEST_F(programWindowFixture, theInputEditorStopsAtItsLineBoundWithTheEditorsMessage) {
    {
        auto w = newProgram(1);
        write("in.txt", "1 2\n");
        w->files().inputFile.setPath((dir + "in.txt").c_str());
        ASSERT_TRUE(w->files().openInputEditor());
        saveAs(*w, "p.cav");
    }
    // A file of line feeds: lines that cost the store its records and almost no text.
    write("in.txt", std::string(size_t(inputEditorLineLimit) + 1000, '\n'));
    script.answerAll(idOk);
    auto w = open(dir + "p.cav");
    ASSERT_EQ(w->openStatus, 0u);
    ASSERT_NE(w->files().inputEditor, nullptr);
    EXPECT_LE(w->files().inputEditor->text().lineCount(), inputEditorLineLimit);
    ASSERT_FALSE(script.boxes().empty());
    EXPECT_EQ(script.boxes()[0].text, "Editor's size limit exceeded");
}
