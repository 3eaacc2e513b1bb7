// A shell that shines along its outline and is nearly clear face on: shields, force fields, beams.
#pragma pass blend=additive depth=test

varying vec4 vColor;
varying vec3 vNormal, vRay;
varying float vFog;

#pragma vertex
void main() {
    vec3 place = Place();
    gl_Position = uViewProjection * vec4(place, 1.0);
    vColor = aColor * aPaintColor * _Color;
    vNormal = Normal();
    vRay = normalize(place);
    vFog = FogAt(place);
}

#pragma fragment
void main() {
    float rim = 1.0 - abs(dot(normalize(vNormal), vRay));
    oColor = Fogged(vec4(vColor.rgb, vColor.a * (0.12 + rim * rim)), vFog);
}
