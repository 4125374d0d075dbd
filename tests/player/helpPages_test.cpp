// The help pages against the program: every word of the language and every message number has a
// page, and every example on a page prints, through cavrun, what the page says it prints.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "compiler/keywords.h"
#include "interp/cExecutor.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct helpFolder {
    std::map<std::string, std::string> pages;  // file name -> text
    std::map<std::string, std::string> keys;   // keyword -> file name

    helpFolder() {
        DIR* d = opendir(CAVORIN_HELP_DIR);
        if (!d) return;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0)
                pages[name] = readText(std::string(CAVORIN_HELP_DIR) + name);
        }
        closedir(d);
        static const std::regex meta("<meta name=\"keywords\" content=\"([^\"]*)\"");
        for (const auto& [name, text] : pages) {
            std::smatch m;
            if (!std::regex_search(text, m, meta)) continue;
            std::istringstream words(m[1].str());
            for (std::string w; words >> w;) keys[w] = name;
        }
    }
};

const helpFolder& help() {
    static const helpFolder h;
    return h;
}

// The numbers an enumeration of a header assigns ("name = 1234,"): a number added there without a
// topic fails here.
std::vector<int> headerNumbers(const std::string& path) {
    std::vector<int> numbers;
    const std::string text = readText(path);
    static const std::regex assigned("=\\s*([0-9]{4}),");
    for (auto i = std::sregex_iterator(text.begin(), text.end(), assigned); i != std::sregex_iterator(); ++i)
        numbers.push_back(std::stoi((*i)[1].str()));
    return numbers;
}

TEST(helpPages, EveryWordOfTheLanguageOpensItsPage) {
    ASSERT_TRUE(help().pages.count("index.html")) << "no help pages in " << CAVORIN_HELP_DIR;
    std::vector<std::string> missing;
    for (int i = 0; i < keywordCount; ++i) {
        const std::string word = keywordTable[i].word;
        if (word.rfind("__", 0) == 0) continue;  // the compiler's own, not a word a person writes
        if (!help().keys.count(word)) missing.push_back(word);
    }
    EXPECT_TRUE(missing.empty()) << "words without a page: " << ::testing::PrintToString(missing);
    for (const auto& [word, page] : help().keys) EXPECT_TRUE(help().pages.count(page)) << word;
}

TEST(helpPages, EveryMessageNumberHasItsTopic) {
    std::set<int> numbers;
    for (int n : headerNumbers(CAVORIN_SOURCE_DIR "/src/compiler/messageNumbers.h")) numbers.insert(n);
    for (int n : headerNumbers(CAVORIN_SOURCE_DIR "/src/interp/linkHost.h")) numbers.insert(n);
    for (int code = 1; code < 100; ++code)
        if (runErrorHelpTopic(code) > 0) numbers.insert(runErrorHelpTopic(code));
    EXPECT_GT(numbers.size(), 100u);
    std::vector<int> missing;
    for (int n : numbers) {
        const auto page = help().pages.find("topic-" + std::to_string(n) + ".html");
        if (page == help().pages.end()) missing.push_back(n);
        else EXPECT_NE(page->second.find(std::to_string(n)), std::string::npos) << n;
    }
    EXPECT_TRUE(missing.empty()) << "message numbers without a topic: " << ::testing::PrintToString(missing);
    // A run-time error's topic shows the text the message pane shows.
    for (int code = 1; code < 36; ++code) {
        const int topic = runErrorHelpTopic(code);
        if (topic <= 0) continue;
        const auto page = help().pages.find("topic-" + std::to_string(topic) + ".html");
        if (page != help().pages.end()) EXPECT_NE(page->second.find(runErrorText(code)), std::string::npos) << topic;
    }
}

TEST(helpPages, EveryLinkGoesToAPage) {
    static const std::regex link("href=\"([^\"#]+)");
    for (const auto& [name, text] : help().pages)
        for (auto i = std::sregex_iterator(text.begin(), text.end(), link); i != std::sregex_iterator(); ++i)
            EXPECT_TRUE(help().pages.count((*i)[1].str())) << name << " links to " << (*i)[1].str();
}

std::string decoded(std::string s) {
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += std::strlen(to))
            s.replace(at, std::strlen(from), to);
    return s;
}

// The pages draw a block's lines with the bracket the editor shows in its margin; the program
// text holds the editor's marker characters there.
std::string programText(const std::string& shown) {
    static const std::pair<const char*, const char*> marks[] = {
        {"\xE2\x94\x8C ", "\x10\x14"}, {"\xE2\x94\x82 ", "\x10\x12"}, {"\xE2\x94\x94 ", "\x10\x15"}, {"\xE2\x94\x80 ", "\x10\x13"}};
    std::string out;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) {
        for (bool more = true; more;) {
            more = false;
            for (const auto& [glyph, marker] : marks)
                if (line.rfind(glyph, 0) == 0) {
                    out += marker;
                    line.erase(0, std::strlen(glyph));
                    more = true;
                }
        }
        out += line + "\n";
    }
    return out;
}

// Trailing blanks of lines and trailing empty lines are not shown apart on a page, and a line
// break inside a paragraph (a matrix's rows in the Draft) shows as a line end.
std::string shownText(std::string s) {
    for (size_t at; (at = s.find("\r\n")) != std::string::npos;) s.erase(at, 1);
    for (char& c : s)
        if (c == '\r') c = '\n';
    std::string out;
    std::istringstream lines(s);
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
    if (out == "\n") out.clear();
    return out;
}

struct example {
    std::string page, program, output, errors;
};

std::vector<example> examples() {
    std::vector<example> all;
    static const std::regex pre("<pre class=\"(example|output|errors)\">([^<]*)</pre>");
    for (const auto& [name, text] : help().pages)
        for (auto i = std::sregex_iterator(text.begin(), text.end(), pre); i != std::sregex_iterator(); ++i) {
            const std::string kind = (*i)[1].str(), body = decoded((*i)[2].str());
            if (kind == "example") all.push_back({name, body, "", ""});
            else if (!all.empty() && all.back().page == name) (kind == "output" ? all.back().output : all.back().errors) = body;
        }
    return all;
}

struct ran {
    std::string out, err;
};

// Runs the program through cavrun in its own folder, where the files it writes stay.
ran runExample(const std::string& folder, const std::string& program) {
    const std::string text = folder + "example.txt", err = folder + "errors.txt";
    {
        std::ofstream f(text, std::ios::binary);
        f << programText(program);
    }
    const std::string command = "cd '" + folder + "' && timeout -s KILL 60 '" + std::string(CAVRUN_PATH) +
                                "' example.txt 2>'" + err + "'";
    ran r;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t got; (got = fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, got);
        pclose(pipe);
    }
    r.err = readText(err);
    return r;
}

TEST(helpPages, ExamplesPrintWhatThePagesShow) {
    const std::vector<example> all = examples();
    EXPECT_GT(all.size(), 50u);
    // The examples run side by side, each runner in a folder of its own.
    const unsigned runners = std::max(2u, std::thread::hardware_concurrency() / 2);
    const std::string base = std::string(::testing::TempDir()) + "helpExamples_" + std::to_string(getpid()) + "/";
    std::vector<ran> results(all.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < runners; ++t)
        threads.emplace_back([&, t] {
            const std::string folder = base + std::to_string(t) + "/";
            if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0) return;
            for (size_t n; (n = next++) < all.size();) results[n] = runExample(folder, all[n].program);
        });
    for (std::thread& t : threads) t.join();
    for (size_t n = 0; n < all.size(); ++n) {
        SCOPED_TRACE(all[n].page + ":\n" + all[n].program);
        EXPECT_EQ(shownText(results[n].out), shownText(all[n].output));
        EXPECT_EQ(shownText(results[n].err), shownText(all[n].errors));
    }
    std::system(("rm -rf '" + base + "'").c_str());
}

}  // namespace
