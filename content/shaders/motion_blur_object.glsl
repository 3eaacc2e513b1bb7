// Replaces the shaders of what motion blur leaves sharp: at rest, as motion_blur.glsl encodes it, and marked in blue.
#pragma pass

#pragma fragment
void main() {
    oColor = vec4(vec2(128.0 / 255.0), 1.0, 1.0);
}
