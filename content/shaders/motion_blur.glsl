// Pass 0 writes how far each pixel has moved; passes 1 to 3 smear the picture along that, with ever more samples.
#pragma pass depth=off cull=off
#pragma pass depth=off cull=off
#pragma pass depth=off cull=off
#pragma pass depth=off cull=off

#pragma fragment
uniform sampler2D _CameraDepthTexture, _VelocityBuffer;
uniform mat4 _PrevViewProj;
uniform float _VelocityMult, _BlurStrength;

// MotionBlur::LongestSmear counts on these two.
const float kLongestMove = 0.25;  // Of the screen.
const float kShutter = 1.0 / 24.0;

// A byte holds the square root, which keeps slow motion fine-grained. 128 is at rest.
vec2 Encode(vec2 move) {
    vec2 share = clamp(move / kLongestMove, -1.0, 1.0);
    return (sign(share) * sqrt(abs(share)) * 127.0 + 128.0) / 255.0;
}
vec2 Decode(vec2 stored) {
    vec2 root = (stored * 255.0 - 128.0) / 127.0;
    return root * abs(root) * kLongestMove;
}

void main() {
#if PASS == 0
    vec3 place = vShape.xyz / vShape.z * EyeDepth(Texel(_CameraDepthTexture, vUv).r);
    vec4 before = _PrevViewProj * vec4(place, 1.0);
    vec2 move = vUv - (before.xy / max(before.w, 1e-3) * 0.5 + 0.5);
    oColor = vec4(Encode(move * _VelocityMult), 0.0, 1.0);
#else
    const int kSamples = 1 + 4 * PASS;
    vec2 smear = Decode(Texel(_VelocityBuffer, vUv).xy) * _BlurStrength * kShutter;
    // Each pixel starts at its own point of the way, which turns ghost images into fine grain.
    float jitter = fract(dot(gl_FragCoord.xy, vec2(0.754878, 0.569840)));
    vec4 sum = vec4(0.0);
    // The velocities are of the picture's own size, so that one texel's place serves both.
    ivec2 size = textureSize(_MainTex, 0);
    for (int i = 0; i < kSamples; ++i) {
        vec2 uv = vUv + smear * ((float(i) + jitter) / float(kSamples) - 0.5);
        ivec2 texel = clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1);
        // Blue marks what stays sharp, and that must not bleed into its surroundings. The jitter hides that each
        // sample is a whole pixel.
        float weight = 1.0 - texelFetch(_VelocityBuffer, texel, 0).b;
        // The middle sample is the pixel's own where nothing moves, as on what stays sharp, and beside it where the
        // smear is short: it stands in where every sample is of something sharp.
        if (i == kSamples / 2) weight += 1e-3;
        sum += vec4(texelFetch(_MainTex, texel, 0).rgb, 1.0) * weight;
    }
    oColor = vec4(sum.rgb / sum.a, 1.0);
#endif
}
