// The resource compiler on scripts that are wrong or hostile: each is one error with its place,
// never an abort, a stack overflow or a read without end.
#include <gtest/gtest.h>

#include <string>

#include "script_compiler.h"

namespace {

struct BadScript {
    const char* what;
    std::string script;
    const char* where;    // the place the error names
    const char* message;  // part of its message
};

std::string Repeated(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += part;
    return text;
}

std::string Block(int depth) {
    return "1 VERSIONINFO\nBEGIN\n" + Repeated("BLOCK \"a\" BEGIN\n", depth) + Repeated("END\n", depth) +
           "END\n";
}

class ScriptCompiler : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptCompiler, FailsWithOneErrorAtItsLine) {
    const BadScript& bad = GetParam();
    try {
        rc::Compiler({}, std::nullopt).CompileText(bad.script, "/tmp/bad.rc");
        FAIL() << "compiled";
    } catch (const rc::Error& error) {
        EXPECT_EQ(error.where, bad.where);
        EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, ScriptCompiler,
    testing::Values(
        BadScript{"LongIncludeName", "\n#include \"" + std::string(256, 'a') + "\"\n", "/tmp/bad.rc:2",
                  "cannot find include file"},
        BadScript{"IncludeOfStandardInput", "#include \"/proc/self/fd/0\"\n", "/tmp/bad.rc:1",
                  "cannot find include file"},
        BadScript{"IncludeOfAFolder", "#include \"/tmp\"\n", "/tmp/bad.rc:1", "cannot find include file"},
        BadScript{"IconFromADevice", "\n\n1 ICON \"/dev/zero\"\n", "/tmp/bad.rc:3", "not a file"},
        BadScript{"DeepBrackets", "LANGUAGE " + Repeated("(", 30000) + "1", "/tmp/bad.rc:1",
                  "nested too deeply"},
        BadScript{"ManyUnaryMinus", "LANGUAGE " + Repeated("-", 80000) + "1, 1", "/tmp/bad.rc:1",
                  "nested too deeply"},
        BadScript{"DeepVersionBlocks", Block(30000), "/tmp/bad.rc:203", "nested too deeply"},
        BadScript{"UnterminatedString", "1 DIALOGEX 0, 0, 1, 1\nCAPTION \"abc\n", "/tmp/bad.rc:2",
                  "unterminated string"},
        BadScript{"NulInString", std::string("1 DIALOGEX 0, 0, 1, 1\nCAPTION \"a\0b\"\n", 36),
                  "/tmp/bad.rc:2", "NUL character in string"},
        BadScript{"ControlWithoutClass",
                  "1 DIALOGEX 0, 0, 1, 1\nBEGIN\n CONTROL \"OK\", 1, \"\", 0, 0, 0, 1, 1\nEND\n",
                  "/tmp/bad.rc:3", "a CONTROL without a class"},
        BadScript{"SetFontWithoutFont", "\n1 DIALOGEX 0, 0, 1, 1\nSTYLE 0x40\nBEGIN\nEND\n", "/tmp/bad.rc:2",
                  "DS_SETFONT needs a FONT"},
        BadScript{"HugeNumber", "\n1 DIALOGEX 99999999999, 0, 1, 1", "/tmp/bad.rc:2", "number too large"},
        BadScript{"MissingEnd", "1 DIALOGEX 0, 0, 1, 1\nBEGIN\n", "/tmp/bad.rc:3", "missing END"},
        BadScript{"UnclosedIfdef", "#ifdef _WIN32\n#include <windows.h>\n", "/tmp/bad.rc:3",
                  "without #endif"},
        BadScript{"StrayEndif", "\n#endif\n", "/tmp/bad.rc:2", "#endif without #ifdef"},
        BadScript{"TwiceTheSameId", "1 VERSIONINFO BEGIN END\n1 VERSIONINFO BEGIN END\n", "RT_VERSION 1",
                  "defined twice"}),
    [](const auto& test) { return std::string(test.param.what); });

TEST(ScriptCompilerNesting, ReasonableDepthsStillCompile) {
    const auto resources = rc::Compiler({}, std::nullopt)
                               .CompileText("1 VERSIONINFO FILEFLAGS " + Repeated("-(", 40) + "1" +
                                                Repeated(")", 40) + "\n" + Block(40).substr(14),
                                            "/tmp/ok.rc");
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].type, rc::RT_VERSION);
}

// The platform's own compiler reads the _WIN32 side of a script; we read the other, where a
// header we know defines the names.
TEST(ScriptCompilerConditionals, ReadsOnlyTheBranchWhoseConditionHolds) {
    const auto resources = rc::Compiler({}, std::nullopt)
                               .CompileText(
                                   "#ifdef _WIN32\n#include <windows.h>\n1 VERSIONINFO BEGIN END\n"
                                   "#else\n#ifndef _WIN32\n2 VERSIONINFO BEGIN END\n#endif\n#endif\n",
                                   "/tmp/ok.rc");
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].id, 2);
}

}  // namespace
