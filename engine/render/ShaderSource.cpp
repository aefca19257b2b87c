/*
 * Puts the version line first, where GLSL requires it, then default precisions for ES, which gives
 * fragment shaders no default for floats.
 */
#include "engine/render/ShaderSource.h"

namespace gk {

std::string ComposeShader(ShaderDialect dialect, ShaderStage stage, std::string_view body) {
    std::string text;
    if (dialect == ShaderDialect::Glsl330Core) {
        text = "#version 330 core\n";
    } else {
        text = "#version 300 es\n";
        text += stage == ShaderStage::Fragment ? "precision mediump float;\n"
                                               : "precision highp float;\n";
        text += "precision mediump int;\n";
    }
    // Compile errors then count lines from the body's own first line.
    text += "#line 1\n";
    text += body;
    return text;
}

}  // namespace gk
