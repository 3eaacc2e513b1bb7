// The world's surfaces. Light is summed at the vertices, which suits flat faces and spares a software rasteriser;
// only glossy meshes do any lighting for each pixel.
#pragma pass

varying vec4 vColor;
varying float vFog;
#ifdef TEXTURED
varying vec2 vUv;
#endif
#ifdef LIGHTMAP
varying vec2 vLightmapUv;
uniform sampler2D _Lightmap;
#endif
#ifdef GLOSSY
varying vec3 vMirrored;  // The eye's ray after it has bounced.
varying vec2 vShine;     // How much of the sun, and of the sky, the surface mirrors.
#endif

#pragma vertex
uniform vec4 _Tint;
uniform float _Gloss, _Emission;

vec3 LightAt(vec3 place, vec3 normal) {
    // The sun reaches a little way round the far side, which keeps faces in the shade apart from each other.
    const float kWrap = 0.2;
    float sun = max(dot(normal, uToSun.xyz) + kWrap, 0.0) / (1.0 + kWrap);
    vec3 light = mix(uGroundAmbient.rgb, uSkyAmbient.rgb, normal.y * 0.5 + 0.5) + uSunColor.rgb * sun;
#ifdef LAMPS
    for (int i = 0; i < MOST_LAMPS; ++i) {
        vec3 toLamp = uLampPlaces[i].xyz - place;
        float squared = dot(toLamp, toLamp) + 1e-4;
        float reach = max(1.0 - squared * uLampPlaces[i].w, 0.0);
        light += uLampColors[i].rgb * reach * reach * (0.3 + 0.7 * max(dot(normal, toLamp) * inversesqrt(squared), 0.0));
    }
#endif
    return light;
}

void main() {
    vec3 place = Place();
    vec3 normal = Normal();
    gl_Position = uViewProjection * vec4(place, 1.0);

    vec4 paint = _Color * aPaintColor;
    vec3 color = aColor.rgb * mix(vec3(1.0), paint.rgb, aSurface.z) * _Tint.rgb;
    float emission = min(aSurface.y + _Emission, 1.0);
    vColor = vec4(color * mix(LightAt(place, normal), vec3(1.0), emission), aColor.a * paint.a * _Tint.a);
    vFog = FogAt(place);
#ifdef TEXTURED
    vUv = TiledUv();
#endif
#ifdef LIGHTMAP
    vLightmapUv = aUv;
#endif
#ifdef GLOSSY
    vec3 ray = normalize(place);
    float gloss = min(aSurface.x + _Gloss, 1.0);
    float grazing = 1.0 - abs(dot(ray, normal));
    vMirrored = reflect(ray, normal);
    vShine = gloss * vec2(0.75, 0.05 + 0.25 * grazing * grazing * grazing);
#endif
}

#pragma fragment
#ifdef TEXTURED
uniform float _MipBias;
#endif

void main() {
    vec4 color = vColor;
#ifdef TEXTURED
    color *= texture(_MainTex, vUv, _MipBias);
#endif
#ifdef LIGHTMAP
    color.rgb *= texture(_Lightmap, vLightmapUv).rgb;
#endif
#ifdef GLOSSY
    vec3 mirrored = normalize(vMirrored);
    vec3 sky = mix(uHorizonColor.rgb, uSkyColor.rgb, clamp(mirrored.y, 0.0, 1.0));
    color.rgb = mix(color.rgb, sky, vShine.y * clamp(mirrored.y * 6.0 + 0.8, 0.0, 1.0));
    float glint = max(dot(mirrored, uToSun.xyz) * 8.0 - 7.0, 0.0);
    color.rgb += uSunColor.rgb * (glint * glint * vShine.x);
#endif
    oColor = Fogged(color, vFog);
}
