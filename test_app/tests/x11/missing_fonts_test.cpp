// With no font at all (fontconfig's configuration empty), the program says once what to
// install and shows its texts in the built-in font rather than blank controls.
#include "program_window.h"

#include <sys/stat.h>

#include <fstream>

namespace x11_test {
namespace {

class WithoutFonts : public ProgramWindowTest {
protected:
    // The program with its standard error on the output we read, and no font to find.
    void SetUp() override {
        const std::string folder = ::testing::TempDir();
        const std::string config = folder + "velmorin_no_fonts.conf";
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        wrapper_ = folder + "velmorin_with_stderr.sh";
        std::ofstream(wrapper_) << "#!/bin/sh\nexec " << Program() << " 2>&1\n";
        chmod(wrapper_.c_str(), 0755);
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        setenv("VELMORIN_PROGRAM", wrapper_.c_str(), 1);
        ProgramWindowTest::SetUp();
    }
    void TearDown() override {
        ProgramWindowTest::TearDown();
        unsetenv("FONTCONFIG_FILE");
        unsetenv("VELMORIN_PROGRAM");
    }
    std::string wrapper_;
};

TEST_F(WithoutFonts, OneLineSaysWhatToInstallAndTheLabelsStillShow) {
    // The "Value:" label has ink of its own.
    const paint::Surface label = OnScreen(layout.valueLabel);
    ASSERT_GT(label.Width(), 0);
    int ink = 0;
    for (int y = 0; y < label.Height(); ++y)
        for (int x = 0; x < label.Width(); ++x) ink += (label.Pixel(x, y) & 0xFF) < 0x60;
    EXPECT_GT(ink, 20) << "the label is blank";
    // Said once, among the value edit's texts that the program echoes.
    const std::string& said = program.Output();
    const std::size_t at = said.find("velmorin: fontconfig finds no font");
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find("velmorin: ", at + 1), std::string::npos) << said;
    EXPECT_NE(said.find("install fonts-crosextra-carlito", at), std::string::npos) << said;
}

}  // namespace
}  // namespace x11_test
