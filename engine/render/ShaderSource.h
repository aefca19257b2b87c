#pragma once
// Shaders are written once, in the GLSL shared by 3.30 core and ES 3.00; this is the one place
// that adds the version line and the precision lines for the target.

#include <string>
#include <string_view>

namespace gk {

enum class ShaderDialect { Glsl330Core, GlslEs300 };
enum class ShaderStage { Vertex, Fragment };

[[nodiscard]] std::string ComposeShader(ShaderDialect dialect, ShaderStage stage,
                                        std::string_view body);

}  // namespace gk
