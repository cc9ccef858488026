// Compiles the program's resource script into a C++ source of byte arrays in the window system's binary
// formats. What the script may hold is in script_compiler.h.
//
// Usage: resource_compiler [--version A.B.C.D] [-I dir]... -o out.cpp script.rc
#include <cstdio>
#include <fstream>
#include <sstream>

#include "script_compiler.h"

using namespace rc;

namespace {

// The project's version as four dotted numbers (missing ones are 0), to compare with the script's.
std::string FourPartVersion(const std::string& version) {
    std::istringstream parts(version);
    std::string result, part;
    int count = 0;
    while (std::getline(parts, part, '.')) {
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos ||
            ++count > 4)
            Fail("--version", "expected A.B.C.D, got " + version);
        result += (result.empty() ? "" : ".") + std::to_string(std::stoul(part));
    }
    for (; count < 4; ++count) result += (result.empty() ? "0" : ".0");
    return result;
}

void WriteSource(const std::vector<Resource>& resources, const std::string& scriptName, std::ostream& out) {
    out << "// The program's resources, compiled from " << scriptName
        << " by resource_compiler at build time.\n"
        << "#include \"window_system/resources.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        out << "\n// " << resources[i].what << "\nalignas(4) const BYTE kResource" << i << "[] = {";
        const Bytes& bytes = resources[i].bytes;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X,", bytes[k]);
            out << (k % 16 == 0 ? "\n    " : " ") << hex;
        }
        out << "\n};\n";
    }
    out << "\nconst ResourceEntry kProgramResources[] = {\n";
    for (std::size_t i = 0; i < resources.size(); ++i)
        out << "    {" << resources[i].type << ", " << resources[i].id << ", " << resources[i].language
            << ", kResource" << i << ", " << resources[i].bytes.size() << "},\n";
    out << "};\n\n"
        << "// Registered before main. The link pulls this file in through the symbol below, which the\n"
        << "// library asks every executable that links it to keep.\n"
        << "struct Registration {\n    Registration() { RegisterResources(kProgramResources); }\n} "
           "registration;\n\n"
        << "}  // namespace\n\nextern \"C\" void velmorin_program_resources() {}\n";
}

int Run(int argc, char** argv) {
    std::vector<std::filesystem::path> includeDirs;
    std::optional<std::string> version;
    std::filesystem::path output, script;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "-I" && hasValue)
            includeDirs.emplace_back(argv[++i]);
        else if (argument == "-o" && hasValue)
            output = argv[++i];
        else if (argument == "--version" && hasValue)
            version = FourPartVersion(argv[++i]);
        else if (!argument.empty() && argument[0] != '-' && script.empty())
            script = argument;
        else
            Fail("resource_compiler",
                 "usage: resource_compiler [--version A.B.C.D] [-I dir]... -o out.cpp script.rc");
    }
    if (output.empty() || script.empty())
        Fail("resource_compiler",
             "usage: resource_compiler [--version A.B.C.D] [-I dir]... -o out.cpp script.rc");
    const std::vector<Resource> resources = Compiler(includeDirs, version).Compile(script);
    std::ostringstream source;
    WriteSource(resources, script.filename().string(), source);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << source.str();
    if (!out.flush()) Fail(output.string(), "cannot write");
    return 0;
}

}  // namespace

// Every fault, also one of the file system or of memory, is one line and status 1.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const Error& error) {
        std::fprintf(stderr, "%s: error: %s\n", error.where.c_str(), error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "resource_compiler: error: %s\n", error.what());
    }
    return 1;
}
