// Sprites, text, panels, particles and anything else that takes no light. `Paint` in draw_list.h explains the inputs.
#pragma pass

#pragma fragment
// Lays `inner` over `outer` by `amount`, without letting a transparent one darken the other.
vec4 Layer(vec4 outer, vec4 inner, float amount) {
    float alpha = mix(outer.a, inner.a, amount);
    return vec4(mix(outer.rgb, inner.rgb, amount * inner.a / max(alpha, 1e-4)), alpha);
}

// How much of a pixel lies inside an edge that is `width` wide, `depth` inside that edge.
float Coverage(float depth, float width) {
    return clamp(depth / max(width, 1e-6) + 0.5, 0.0, 1.0);
}

void main() {
    vec4 color = vColor;
#if defined(DISTANCE_FIELD)
    float depth = texture(_MainTex, vUv).a - 0.5 + vShape.x;
    float pixel = length(vec2(dFdx(depth), dFdy(depth)));
    if (vShape.y > 0.0) color = Layer(vEdgeColor, color, Coverage(depth, pixel));
    color.a *= Coverage(depth + vShape.y, max(pixel, vSoftness));
#elif defined(ROUNDED_RECT)
    vec2 beyond = abs(vUv) - vShape.xy + vShape.z;
    float depth = vShape.z - length(max(beyond, 0.0)) - min(max(beyond.x, beyond.y), 0.0);
    float pixel = length(vec2(dFdx(vUv.x), dFdy(vUv.x)));
    if (vShape.w > 0.0) color = Layer(vEdgeColor, color, Coverage(depth - vShape.w, pixel));
    color.a *= smoothstep(0.0, 1.0, Coverage(depth, max(pixel, vSoftness)));
#elif defined(DISC)
    float radius = length(vUv * 2.0 - 1.0);
    float depth = vShape.x > 0.0 ? min(1.0 - radius, radius - vShape.x) : 1.0 - radius;
    float fade = clamp(depth / max(vSoftness, 0.02), 0.0, 1.0);
    color.a *= fade * mix(3.0 - 2.0 * fade, 1.0, vSoftness) * fade;
#elif defined(TEXTURED)
    color *= texture(_MainTex, vUv);
#endif
    oColor = Fogged(color, vFog);
}
