// Passes 0 to 2 blur across with 3, 5 and 7 samples; passes 3 to 5 do the same upright.
#pragma pass depth=off cull=off
#pragma pass depth=off cull=off
#pragma pass depth=off cull=off
#pragma pass depth=off cull=off
#pragma pass depth=off cull=off
#pragma pass depth=off cull=off

#pragma fragment
void main() {
    const int kReach = PASS % 3 + 1;
    const float kSigma = 0.3 + 0.5 * float(kReach);
    vec2 stride = (PASS < 3 ? vec2(1.0, 0.0) : vec2(0.0, 1.0)) / vec2(textureSize(_MainTex, 0));
    vec4 sum = vec4(0.0);
    for (int i = -kReach; i <= kReach; ++i) {
        float weight = exp(-float(i * i) / (2.0 * kSigma * kSigma));
        sum += vec4(texture(_MainTex, vUv + stride * float(i)).rgb, 1.0) * weight;
    }
    oColor = vec4(sum.rgb / sum.a, 1.0);
}
