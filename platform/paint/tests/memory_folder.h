// A folder of its own for each test of the remembered font matches, with the file where a run
// of the program keeps them, and fontconfig's real configuration to stamp them by.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "paint/font_configuration.h"
#include "paint/font_match_memory.h"

namespace paint {

constexpr const char* TEMPLATE_FACE = "MS Sans Serif";

class MemoryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/font-matches-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        file_ = folder_ + "/cache/velmorin/font-matches";
        configuration_ = FontConfiguration::Load();
        ASSERT_TRUE(configuration_.IsLoaded());
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0); }

    // What a run of the program leaves behind: fontconfig's real configuration, our answers.
    void RememberRun(const ResolvedFont& regular, const ResolvedFont& bold) {
        FontMatchMemory memory;
        EXPECT_FALSE(memory.Load(file_)) << "nothing remembered yet";
        memory.Remember(configuration_.Config(), TEMPLATE_FACE, regular, bold);
        memory.RememberFirstFont({TEMPLATE_FACE, 8, false, 96});
    }

    std::string FileText() const {
        std::ostringstream text;
        text << std::ifstream(file_).rdbuf();
        return text.str();
    }

    std::string folder_, file_;
    FontConfiguration configuration_;
};

inline void ExpectSame(const ResolvedFont& a, const ResolvedFont& b) {
    EXPECT_EQ(a.file, b.file);
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.family, b.family);
    EXPECT_EQ(a.substituted, b.substituted);
}

}  // namespace paint
