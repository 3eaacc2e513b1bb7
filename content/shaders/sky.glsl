// A gradient with the sun in it, drawn wherever nothing solid was. At and below the horizon it is the fog's colour.
#pragma pass depth=test cull=off

varying vec3 vRay;

#pragma vertex
void main() {
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
    vRay = aShape.xyz;
}

#pragma fragment
uniform vec4 _SunGlow;
uniform float _HorizonHeight;

void main() {
    vec3 ray = normalize(vRay);
    float low = 1.0 - clamp(ray.y / _HorizonHeight, 0.0, 1.0);
    vec3 color = mix(uSkyColor.rgb, uHorizonColor.rgb, low * low);
    float toSun = dot(ray, uToSun.xyz);
    float halo = max(toSun * 6.0 - 5.0, 0.0);
    halo *= halo;
    float glow = halo * halo * 0.45 + clamp((toSun - 0.9988) * 8000.0, 0.0, 1.0);
    oColor = vec4(color + _SunGlow.rgb * (_SunGlow.a * glow * clamp(ray.y * 14.0, 0.0, 1.0)), 1.0);
}
