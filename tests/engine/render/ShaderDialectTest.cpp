// Every shader body, composed for desktop GL 3.30 core and for GL ES 3.00 (phones, browsers),
// compiles in both stages under the reference compiler, glslangValidator (Debian's
// glslang-tools, which scripts/setup installs). A body using what ES 3.00 lacks fails here,
// with the compiler's message, before any phone sees it.

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/ShaderSource.h"
#include "engine/render/gl/ShaderPrograms.h"

namespace gk::test {
namespace {

struct Compiled {
    int status = -1;  // the validator's exit status; 127 when it cannot be run
    std::string output;
};

// The file name's extension tells the validator the stage; the #version line the dialect.
Compiled Validate(const std::string& source, ShaderStage stage, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("gloamkeep-shaders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file =
        folder / (name + (stage == ShaderStage::Vertex ? ".vert" : ".frag"));
    std::ofstream(file) << source;
    Compiled result;
    FILE* pipe = popen(("glslangValidator '" + file.string() + "' 2>&1").c_str(), "r");
    if (pipe) {
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

TEST(ShaderDialect, EveryShaderBodyCompilesForDesktopAndForPhones) {
    struct Dialect {
        ShaderDialect dialect;
        const char* name;
    };
    struct Stage {
        ShaderStage stage;
        const char* name;
    };
    for (const gl::ShaderProgramSource& program : gl::kShaderPrograms) {
        for (const Dialect d : {Dialect{ShaderDialect::Glsl330Core, "glsl330core"},
                                Dialect{ShaderDialect::GlslEs300, "es300"}}) {
            for (const Stage s :
                 {Stage{ShaderStage::Vertex, "vertex"}, Stage{ShaderStage::Fragment, "fragment"}}) {
                const std::string what = std::string(program.name) + "-" + s.name + "-" + d.name;
                const char* body =
                    s.stage == ShaderStage::Vertex ? program.vertex : program.fragment;
                const Compiled compiled =
                    Validate(ComposeShader(d.dialect, s.stage, body), s.stage, what);
                ASSERT_NE(compiled.status, 127)
                    << "glslangValidator is not installed (scripts/setup installs glslang-tools)";
                EXPECT_EQ(compiled.status, 0) << what << " does not compile:\n" << compiled.output;
            }
        }
    }
}

// The check itself: a body that desktop GL takes and ES 3.00 refuses (an int where a float is
// wanted: no implicit conversions on phones) fails the phone's compile only.
TEST(ShaderDialect, AnImplicitIntToFloatPassesOnDesktopAndFailsOnPhones) {
    const char* body =
        "out vec4 fragColor;\nvoid main() {\n    float one = 1;\n"
        "    fragColor = vec4(one);\n}\n";
    const Compiled desktop =
        Validate(ComposeShader(ShaderDialect::Glsl330Core, ShaderStage::Fragment, body),
                 ShaderStage::Fragment, "implicit-glsl330core");
    const Compiled phone =
        Validate(ComposeShader(ShaderDialect::GlslEs300, ShaderStage::Fragment, body),
                 ShaderStage::Fragment, "implicit-es300");
    ASSERT_NE(phone.status, 127) << "glslangValidator is not installed";
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_NE(phone.status, 0) << phone.output;
    EXPECT_NE(phone.output.find("ERROR"), std::string::npos) << phone.output;
}

}  // namespace
}  // namespace gk::test
