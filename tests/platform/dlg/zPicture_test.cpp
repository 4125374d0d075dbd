// Edit pictures: every picture the dialogs use, with texts each must admit and refuse while
// they are typed, and malformed pictures.
#include <gtest/gtest.h>

#include "platform/dlg/zPicture.h"

namespace {

struct pictureCase {
    const char* picture;
    std::vector<const char*> admitted;
    std::vector<const char*> refused;
};

TEST(zPicture, TheDialogsPicturesAdmitWhatCanStillBecomeAnEntry) {
    const std::vector<pictureCase> cases = {
        {"##", {"", "0", "7", "42", "99"}, {"123", "a", "-1", "1.", " 1", "1 "}},
        {"###", {"", "1", "12", "999"}, {"1000", "1a", "+1"}},
        {"##.##", {"", "5", "12", "12.", "12.3", "12.34", ".5", "."}, {"123", "1.234", "1..2", "12,3", "-1", "1e2"}},
        {"-##.##", {"", "-", "5", "-5", "-12.34", "12.34", "."}, {"--1", "5-", "123", "-1.234", "+5"}},
        {"9999999999999'.'9999999999999",
         {"", "0", "1234567890123", "1234567890123.", "1.5", "1234567890123.1234567890123"},
         {"12345678901234", "1.2.3", "1,5", "-1", "1e5", "1.12345678901234"}},
        {"[0-9eE+'-'.](16)",
         {"", "1", "-1.5e+3", "1E-300", "+.", "eeee", "1234567890123456"},
         {"12345678901234567", "1,5", "x", " ", "1/2"}},
        {"[0-9'-'.][0-9.](5)", {"", "-", ".", "1", "-1.25", "1.2.3", "123456", "-.5"}, {"1234567", "--1", "1-", "a", "+1"}},
        {"-##############.###############",
         {"", "0", "-0", "12345678901234", "-12345678901234.123456789012345"},
         {"123456789012345", "1.1234567890123456", "1.2.3", "1e3"}},
    };
    for (const pictureCase& c : cases) {
        zPicture p(c.picture);
        ASSERT_TRUE(p.isValid()) << c.picture;
        for (const char* t : c.admitted) EXPECT_TRUE(p.admits(t)) << c.picture << " must admit \"" << t << '"';
        for (const char* t : c.refused) EXPECT_FALSE(p.admits(t)) << c.picture << " must refuse \"" << t << '"';
    }
}

TEST(zPicture, LiteralsClassesAndBytesAboveAscii) {
    // A plain '-' past the start is a required literal; a quoted one in a class is a member.
    zPicture range("##-##");
    EXPECT_TRUE(range.admits("12-3"));
    EXPECT_FALSE(range.admits("123"));
    zPicture cls("[a-c'-'\xE9]");
    EXPECT_TRUE(cls.admits("b"));
    EXPECT_TRUE(cls.admits("-"));
    EXPECT_TRUE(cls.admits("\xE9"));
    EXPECT_FALSE(cls.admits("d"));
    EXPECT_FALSE(cls.admits("ab"));  // one character without a count
    // A long text never takes time out of proportion: the run bounds it.
    zPicture digits("#(200)");
    EXPECT_TRUE(digits.admits(std::string(200, '5')));
    EXPECT_FALSE(digits.admits(std::string(201, '5')));
}

TEST(zPicture, NoPictureAdmitsEverythingAndAMalformedOneOnlyTheEmptyText) {
    EXPECT_TRUE(zPicture().admits("anything at all"));
    for (const char* bad : {"'", "'a", "[0-9", "[]", "#()", "#(x)", "(3)", "[9-0]", "#(0)"}) {
        zPicture p(bad);
        EXPECT_FALSE(p.isValid()) << bad;
        EXPECT_TRUE(p.admits("")) << bad;
        EXPECT_FALSE(p.admits("1")) << bad;
    }
}

}  // namespace
